/*
 * Counts updates, turns them into a rate about once a second and shows it through a label child.
 * Start sets the time base; Update measures and then calls Draw, which creates the label when
 * first needed and merely hides it while ShowFps is off. The shared instance is the component
 * awakened last.
 */
#include "effects/FpsShow.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/UIRoot.h"
#include "shell/Extension.h"

using engine::Pivot;

void FpsShow::Awake() {
    instance_ = this;
}

void FpsShow::OnDestroy() {
    // A later component may have taken the slot, so only its current holder clears it.
    if (instance_ == this) instance_ = nullptr;
}

void FpsShow::Start() {
    LastTime = static_cast<float>(engine::Time::realtimeSinceStartup());
}

std::string FpsShow::Text() const {
    char fps[32];
    std::snprintf(fps, sizeof fps, "%.2f", static_cast<double>(FpsFrame));
    return std::to_string(engine::Screen::width()) + "," +
           std::to_string(engine::Screen::height()) + "," + fps;
}

void FpsShow::Update() {
    ++frame;
    const float now = static_cast<float>(engine::Time::realtimeSinceStartup());
    if (now - LastTime >= 1) {
        // Divides by the time really elapsed: 90 updates in 1.5 seconds give 60.
        FpsFrame = static_cast<float>(frame) / (now - LastTime);
        frame = 0;
        LastTime = static_cast<float>(engine::Time::realtimeSinceStartup());
    }
    Draw();
}

double FpsShow::SecondsUntilUpdateDue() const {
    // It counts the frames drawn; what it shows changes once a second.
    if (!ShowFps) return kNever;
    const double since = engine::Time::realtimeSinceStartup() - LastTime;
    // 0.25 seconds after a measurement this asks for 0.75 more; an overdue one gives 0, not a
    // negative wait.
    return std::max(0.0, 1 - since);
}

// The engine has no immediate-mode pass: a label child stands in for it.
void FpsShow::Draw() {
    if (!ShowFps) {
        if (label_) label_->gameObject()->SetActive(false);
        return;
    }
    if (!label_) {
        label_ = Extension::AddTTLabel(gameObject(), "FpsLabel", Res::Arial(), 30, {0, 0}, 1000,
                                       Extension::Overflow::ClampContent,
                                       Extension::Alignment::Left, Pivot::Center);
        // label_ stays null then, so the next Draw tries again.
        if (!label_) return;
        label_->color = engine::Color::Black();
    }
    label_->gameObject()->SetActive(true);
    // ShowPosition is in screen pixels but the label is laid out in design units, so size and
    // centre are both converted. The label's pivot is its centre, hence the middle of the
    // rectangle: (100, 100) by default.
    const float k = engine::UIRoot::PixelSizeAdjustment();
    const engine::Vec2 centre = engine::UIRoot::ScreenToDesign(
        {ShowPosition.x + ShowPosition.width / 2, ShowPosition.y + ShowPosition.height / 2});
    label_->SetSize(ShowPosition.width * k, ShowPosition.height * k);
    label_->gameObject()->localPosition = {centre.x, centre.y, 0};
    label_->SetText(Text());
}
