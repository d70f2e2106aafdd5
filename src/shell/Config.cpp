/*
 * Supplies the design height for the current screen and the support address.
 */
#include "shell/Config.h"

#include "engine/platform/Application.h"
#include "shell/Settings.h"

float Config::CalcWidth() {
    const int w = engine::Screen::width(), h = engine::Screen::height();
    // A 1366 x 768 screen gives 449, the fraction dropped; a width of 0 gives 480 instead of
    // dividing by zero.
    return w > 0 ? static_cast<float>(h * ScreenWidth / w) : static_cast<float>(ScreenHeight);
}

std::string Config::Email() {
    return FENNICK_SUPPORT_EMAIL;
}
