#include "shell/Config.h"

#include <optional>

#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "shell/Settings.h"

float Config::CalcWidth() {
    static std::optional<float> value;
    if (!value) {
        const int w = engine::Screen::width(), h = engine::Screen::height();
        value = w > 0 ? static_cast<float>(h * ScreenWidth / w) : static_cast<float>(ScreenHeight);
        // Each engine (each test) computes it afresh.
        if (auto* e = engine::Engine::Current()) e->AtShutdown([] { value.reset(); });
    }
    return *value;
}

std::string Config::Email() {
    return FENNICK_SUPPORT_EMAIL;
}
