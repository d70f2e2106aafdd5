/*
 * Builds the options screen and stores each change in PlayOptions at once. A handler flips or sets
 * one option, saves, and calls Refresh, which redraws the switches, the speed buttons and the card
 * preview from the stored values, not from what was tapped. The screen keeps no copy of the
 * options, so Show needs only a Refresh to be up to date.
 */
#include "screens/OptionsPop.h"

#include <algorithm>

#include "data/PlayOptions.h"
#include "screens/ScreenParts.h"
#include "screens/SettingPop.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/Res.h"
#include "shell/ScreenSingleton.h"
#include "table/CardFace.h"
#include "table/GameConfig.h"

using engine::GameObject;

engine::ObjRef<OptionsPop> OptionsPop::_instance;

namespace {

// Rows from the top, a caption on the left and its control to the right of it. The rows
// stay far enough apart for a finger's touch area (48 dp) on a wide, dense screen too.
constexpr float kRowTop = 104, kRowStep = 52, kLeastRowStep = 54;
constexpr float kCaptionX = -175, kSwitchX = 45;
// These three arrays run in parallel and must keep the same order: index 1 is the button at x 158
// with the picture speed_fast, and it sets MotionSpeed::Fast.
constexpr float kSpeedX[3] = {40, 158, 276};
constexpr const char* kSpeedSprite[3] = {"speed_normal", "speed_fast", "speed_reduced"};
constexpr MotionSpeed kSpeeds[3] = {MotionSpeed::Normal, MotionSpeed::Fast, MotionSpeed::Reduced};
// The preview: a short column of resting cards at the right of the first rows.
constexpr float kPreviewX = 300, kPreviewGap = 22;

}  // namespace

OptionsPop* OptionsPop::Instance() {
    return ScreenSingleton(_instance, "OptionsPop", GameRoot::POP);
}

void OptionsPop::Initialize() {
    Pop::Initialize();
    const float H = ScreenParts::PopH();
    const float k = H / 480;
    bg = ScreenParts::FullScreen(gameObject(), "bg", "HelpScreen", "help_bg", 1);
    GameObject* b = bg ? bg->gameObject() : gameObject();
    Extension::AddUISprite(b, "optionsTitle", "Setting", "optionstitle", 3, {0, 176 * k});
    // Rows spread with the pop-up's height but never come closer than 54. At H = 480 the scaled
    // step of 52 gives way to 54; at H = 600 the step is 65.
    const float step = std::max(kRowStep * k, kLeastRowStep);

    auto on = [this](void (OptionsPop::*handler)(GameObject*)) {
        return [this, handler](GameObject* go) { (this->*handler)(go); };
    };
    // Adds row i, counted from 0 at the top: the caption and, if a handler is given, its switch. A
    // null handler leaves the caption alone and returns null. Each switch starts with the off
    // picture; Refresh puts in the real state when the screen is shown.
    auto row = [&](int i, const char* caption, const char* name,
                   void (OptionsPop::*handler)(GameObject*)) -> ButtonEle* {
        const float y = kRowTop * k - step * static_cast<float>(i);
        Extension::AddUISprite(b, std::string("caption_") + caption, "Setting",
                               std::string("option_") + caption, 3, {kCaptionX, y});
        if (!handler) return nullptr;
        return ScreenParts::AddButton(b, name, 3, {kSwitchX, y}, "Setting", "switch_off", "",
                                      on(handler), false, ScreenParts::kPressTint);
    };
    btnFourColour = row(0, "fourcolour", "btnFourColour", &OptionsPop::OnFourColourRelease);
    btnLargePrint = row(1, "largeprint", "btnLargePrint", &OptionsPop::OnLargePrintRelease);
    btnLeftHanded = row(2, "lefthanded", "btnLeftHanded", &OptionsPop::OnLeftHandedRelease);
    row(3, "speed", "", nullptr);
    // The same height as the caption of row 3, which its three buttons share: at H = 480 it is 104
    // - 54 * 3 = -58. If the speed row moves, both have to change.
    const float speedY = kRowTop * k - step * 3;
    for (int i = 0; i < 3; ++i) {
        // Copied into the button's callback by value, since the loop is long over when the button
        // is tapped.
        const MotionSpeed speed = kSpeeds[i];
        btnSpeed[static_cast<std::size_t>(i)] = ScreenParts::AddButton(
            b, std::string("btn_") + kSpeedSprite[i], 3, {kSpeedX[i], speedY}, "Setting",
            kSpeedSprite[i], "", [this, speed](GameObject*) { OnSpeedRelease(speed); }, false,
            ScreenParts::kPressTint);
    }
    btnOneTap = row(4, "onetap", "btnOneTap", &OptionsPop::OnOneTapRelease);
    btnBack = ScreenParts::AddButton(b, "btnBack", 2, {-340, -150 * k}, "SelectSuitsScreen",
                                     "btn_back", "btn_backOn", on(&OptionsPop::OnBackRelease));
    BuildPreview(b);
}

void OptionsPop::BuildPreview(GameObject* parent) {
    const float k = ScreenParts::PopH() / 480;
    GameObject* column = Extension::AddGo(parent, "preview");
    column->localPosition = {kPreviewX, kRowTop * k, 0};
    column->localScale = GameConfig::CardCommonScale;
    // The column is scaled as a whole, so the gap is divided by that scale to come out as 22 in
    // the parent's units. With a scale of 0.5, for example, the cards would stand 44 apart inside
    // the column.
    const float step = kPreviewGap / GameConfig::CardCommonScale.y;
    for (std::size_t i = 0; i < preview_.size(); ++i) {
        PreviewCard& c = preview_[i];
        const engine::Vec2 at{0, -step * static_cast<float>(i)};
        // Four depths are set aside per card and three used: card 0 takes 10 to 12, card 1 takes
        // 14 to 16. Each card thus lies wholly over the one before it, number and mark included.
        const int depth = 10 + 4 * static_cast<int>(i);
        GameObject* card = Extension::AddGo(column, "card" + std::to_string(i));
        Extension::AddUISprite(card, "front", "GameScreen", "card_front", depth, at);
        c.number = Extension::AddUISprite(card, "number", "GameScreen",
                                          CardFace::RankSprite(c.suit, c.rank), depth + 1, at);
        c.mark = Extension::AddUISprite(card, "mark", "GameScreen",
                                        CardFace::SuitSprite(c.suit, c.rank), depth + 2, at);
    }
}

void OptionsPop::Show(bool autoClose) {
    Showup(autoClose);
    if (GameRoot* root = GameRoot::Instance()) root->InPlayScene = false;
    Refresh();
}

void OptionsPop::Refresh() {
    const PlayOptions& o = PlayOptions::Instance();
    auto show = [](ButtonEle* b, bool on) {
        if (b) b->SetSprite(Res::SpriteGet("Setting", on ? "switch_on" : "switch_off"));
    };
    show(btnFourColour, o.FourColourSuits);
    show(btnLargePrint, o.LargePrint);
    show(btnLeftHanded, o.LeftHanded);
    show(btnOneTap, o.OneTapMove);
    // The speed in force gets the picture with the suffix _chosen and the others the plain one, so
    // with Fast set the names are speed_normal, speed_fast_chosen and speed_reduced.
    for (int i = 0; i < 3; ++i)
        if (ButtonEle* b = btnSpeed[static_cast<std::size_t>(i)])
            b->SetSprite(Res::SpriteGet(
                "Setting",
                std::string(kSpeedSprite[i]) + (o.AnimationSpeed == kSpeeds[i] ? "_chosen" : "")));
    // The sprite names are asked of CardFace again at each refresh, not kept from BuildPreview, so
    // the preview can follow a change of options while the screen is open.
    for (PreviewCard& c : preview_) {
        for (auto [w, name] : {std::pair{c.number, CardFace::RankSprite(c.suit, c.rank)},
                               std::pair{c.mark, CardFace::SuitSprite(c.suit, c.rank)}}) {
            if (!w) continue;
            w->sprite = Res::SpriteGet("GameScreen", name);
            // Fits the widget to its new sprite, which may differ in size from the last; otherwise
            // the new picture would be stretched to the old measure.
            w->MakePixelPerfect();
        }
    }
}

namespace {

// Takes a pointer to the member, so one function serves every on/off option. It saves at once, so
// a change does not depend on how the screen is left.
void Toggle(bool PlayOptions::*member) {
    PlayOptions& o = PlayOptions::Instance();
    o.*member = !(o.*member);
    o.Save();
}

}  // namespace

void OptionsPop::OnFourColourRelease(GameObject*) {
    Toggle(&PlayOptions::FourColourSuits);
    Refresh();
}

void OptionsPop::OnLargePrintRelease(GameObject*) {
    Toggle(&PlayOptions::LargePrint);
    Refresh();
}

void OptionsPop::OnLeftHandedRelease(GameObject*) {
    Toggle(&PlayOptions::LeftHanded);
    Refresh();
}

void OptionsPop::OnOneTapRelease(GameObject*) {
    Toggle(&PlayOptions::OneTapMove);
    Refresh();
}

void OptionsPop::OnSpeedRelease(MotionSpeed speed) {
    PlayOptions& o = PlayOptions::Instance();
    o.AnimationSpeed = speed;
    o.Save();
    Refresh();
}

void OptionsPop::OnBackRelease(GameObject*) {
    SettingPop::Instance()->Show(true);
}

// The back key takes the same way out as the back button, to the settings pop-up.
void OptionsPop::Update() {
    if (ScreenParts::TakeBackKey(this)) OnBackRelease(nullptr);
}
