/*
 * Keeps a list of the living UI roots and converts between screen pixels and design units from the
 * current screen size.
 */
#include "engine/ui/UIRoot.h"

#include <algorithm>
#include <vector>

#include "engine/platform/Application.h"

namespace engine {

namespace {
std::vector<UIRoot*>& Roots() {
    // Built on first use, so a root constructed during static initialization finds it ready.
    static std::vector<UIRoot*> roots;
    return roots;
}
}  // namespace

UIRoot::UIRoot() {
    Roots().push_back(this);
}
UIRoot::~UIRoot() {
    std::erase(Roots(), this);
}
UIRoot* UIRoot::First() {
    return Roots().empty() ? nullptr : Roots().front();
}

int UIRoot::DesignHeight() {
    const int w = Screen::width(), h = Screen::height();
    // A 1080 x 1920 screen gives 1422, the fraction dropped.
    return w > 0 ? h * kManualWidth / w : 0;
}

float UIRoot::PixelSizeAdjustment() {
    const int w = Screen::width();
    return w > 0 ? static_cast<float>(kManualWidth) / w : 1.f;
}

Vec2 UIRoot::ScreenToDesign(Vec2 px, float baseHeight) {
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    if (W <= 0 || H <= 0) return {};
    if (baseHeight <= 0) baseHeight = static_cast<float>(DesignHeight());
    // On a 1600 x 1200 screen the top-right corner maps to (400, 300).
    return {(px.x - W / 2) * kManualWidth / W, (H / 2 - px.y) * baseHeight / H};
}

Vec2 UIRoot::DesignToScreen(Vec2 d) {
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    // One scale serves both axes, so a round trip can be slightly off vertically where
    // DesignHeight() was truncated.
    const float s = W / kManualWidth;
    return {W / 2 + d.x * s, H / 2 - d.y * s};
}

}  // namespace engine
