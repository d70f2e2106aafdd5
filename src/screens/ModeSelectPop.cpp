/*
 * Builds the variant chooser and starts the new game, if asked after a wait for a deal proved
 * winnable. A variant button passes its play mode, 1 to 3, to Choose, which goes straight to
 * StartGame or, with the switch on and no deal ready, parks the mode in waitingMode. Update then
 * goes on proving and calls StartGame once a deal is ready or the time has run out. While
 * waitingMode is nonzero, the variant buttons and the switch do nothing, but back still leaves and
 * drops the wait.
 */
#include "screens/ModeSelectPop.h"

#include <algorithm>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "rules/WinnableDeals.h"
#include "screens/HomePage.h"
#include "screens/ScreenParts.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/Res.h"
#include "shell/ScreenSingleton.h"
#include "table/GamePage.h"

using engine::GameObject;

engine::ObjRef<ModeSelectPop> ModeSelectPop::_instance;

ModeSelectPop* ModeSelectPop::Instance() {
    return ScreenSingleton(_instance, "ModeSelectPop", GameRoot::POP);
}

void ModeSelectPop::Initialize() {
    Pop::Initialize();
    const float H = ScreenParts::PopH();
    bg = ScreenParts::FullScreen(gameObject(), "bg", "HelpScreen", "help_bg", 1);
    GameObject* b = bg ? bg->gameObject() : gameObject();
    struct Mark {
        const char* suit;
        engine::Vec2 pos;
    };
    // One row of suit marks for each variant button: one mark at y 159, two at 49, four at -61.
    // Marks stand 55 apart and each row ends at x -140, so the longer rows grow to the left.
    for (const Mark& m :
         {Mark{"Spade", {-140, 159}}, Mark{"Spade", {-195, 49}}, Mark{"Heart", {-140, 49}},
          Mark{"Spade", {-305, -61}}, Mark{"Diamond", {-250, -61}}, Mark{"Club", {-195, -61}},
          Mark{"Heart", {-140, -61}}})
        Extension::AddUISprite(b, m.suit, "SelectSuitsScreen", m.suit, 2, m.pos);

    auto on = [this](void (ModeSelectPop::*handler)(GameObject*)) {
        return [this, handler](GameObject* go) { (this->*handler)(go); };
    };
    btnScoreModeNoScore = ScreenParts::AddButton(
        b, "btnScoreModeNoScore", 2, {42, 155}, "SelectSuitsScreen", "btn_onesuits",
        "btn_onesuitsOn", on(&ModeSelectPop::OnNoScoreRelease));
    btnScoreModeStandard = ScreenParts::AddButton(
        b, "btnScoreModeStandard", 2, {42, 50}, "SelectSuitsScreen", "btn_twosuits",
        "btn_twosuitsOn", on(&ModeSelectPop::OnStandardRelease));
    btnScoreModeVegas = ScreenParts::AddButton(
        b, "btnScoreModeVegas", 2, {42, -60}, "SelectSuitsScreen", "btn_foursuits",
        "btn_foursuitsOn", on(&ModeSelectPop::OnVegasRelease));
    // The height follows the pop-up's, with 480 as the base: -150 at H = 480, -187.5 at H = 600.
    btnLeftGo =
        ScreenParts::AddButton(b, "btnLeftGo", 2, {-340, -150 * H / 480}, "SelectSuitsScreen",
                               "btn_back", "btn_backOn", on(&ModeSelectPop::OnLeftGoRelease));
    // Bottom right, level with back: a switch, its picture telling its state.
    btnWinnableDeal = ScreenParts::AddButton(
        b, "btnWinnableDeal", 2, {200, -150 * H / 480}, "SelectSuitsScreen", "switch_winnable_off",
        "", on(&ModeSelectPop::OnWinnableDealRelease), false, ScreenParts::kPressTint);
    waitLabel = Extension::AddTTLabel(b, "waitLabel", Res::Arial(), 22, {-70, -150 * H / 480}, 3);
    if (waitLabel) {
        waitLabel->SetText("Looking for a winnable deal...");
        waitLabel->SetBold(true);
        waitLabel->color = {1, 0.96f, 0.8f, 1};
        waitLabel->gameObject()->SetActive(false);
    }
}

void ModeSelectPop::Show(bool autoClose) {
    Showup(autoClose);
    if (GameRoot* root = GameRoot::Instance()) root->InPlayScene = false;
    // Drops a wait left over from an earlier showing; a nonzero waitingMode would leave the
    // variant buttons dead.
    waitingMode = 0;
    if (waitLabel) waitLabel->gameObject()->SetActive(false);
    RefreshWinnableDeal();
}

void ModeSelectPop::RefreshWinnableDeal() {
    if (btnWinnableDeal)
        btnWinnableDeal->SetSprite(Res::SpriteGet(
            "SelectSuitsScreen",
            CommonSetting::Instance().WinnableDeal ? "switch_winnable_on" : "switch_winnable_off"));
}

void ModeSelectPop::OnWinnableDealRelease(GameObject*) {
    // The switch is locked during a wait. Turned off then, it would make Update return before the
    // countdown, and the chosen variant would never start.
    if (waitingMode != 0) return;
    CommonSetting& s = CommonSetting::Instance();
    s.WinnableDeal = !s.WinnableDeal;
    RefreshWinnableDeal();
}

void ModeSelectPop::Choose(int playMode) {
    if (waitingMode != 0) return;
    // With the switch on, the variant waits a moment for a deal proved winnable when none is
    // ready yet; the proving goes on meanwhile (Update).
    if (CommonSetting::Instance().WinnableDeal &&
        WinnableDeals::Instance().ReadyCount(playMode) == 0) {
        waitingMode = playMode;
        waitLeft = kWaitSeconds;
        if (waitLabel) waitLabel->gameObject()->SetActive(true);
        return;
    }
    StartGame(playMode);
}

void ModeSelectPop::StartGame(int playMode) {
    waitingMode = 0;
    if (waitLabel) waitLabel->gameObject()->SetActive(false);
    // The mode has to be set before OnRightGoRelease shows the game page, which deals for the
    // variant now set.
    GameData::Instance().playMode = playMode;
    // A game counts as played when it starts, not when it ends. The saturating sum stays at its
    // limit instead of overflowing.
    if (const auto s = ScreenParts::Stats(playMode))
        *s.played = engine::SaturatingAdd(*s.played, 1);
    OnRightGoRelease(nullptr);
}

void ModeSelectPop::OnNoScoreRelease(GameObject*) {
    Choose(1);
}
void ModeSelectPop::OnStandardRelease(GameObject*) {
    Choose(2);
}
void ModeSelectPop::OnVegasRelease(GameObject*) {
    Choose(3);
}

void ModeSelectPop::OnRightGoRelease(GameObject*) {
    GameData::Instance().IsContinue = false;
    GamePage::Instance()->Show(true);
    Close();
}

void ModeSelectPop::OnLeftGoRelease(GameObject*) {
    waitingMode = 0;
    if (waitLabel) waitLabel->gameObject()->SetActive(false);
    HomePage::Instance()->Show(true);
    Close();
}

// A wait returns 0 to get an update every frame, as the countdown advances only in Update. Without
// a wait, the prover's own schedule decides, capped at kNever.
double ModeSelectPop::SecondsUntilUpdateDue() const {
    if (!CommonSetting::Instance().WinnableDeal) return kNever;
    if (waitingMode != 0) return 0;
    return std::min(kNever, WinnableDeals::Instance().SecondsUntilDue());
}

void ModeSelectPop::Update() {
    if (ScreenParts::TakeBackKey(this)) {
        OnLeftGoRelease(nullptr);
        return;
    }
    if (!CommonSetting::Instance().WinnableDeal) return;
    // Proving runs from the moment the pop-up is open, before any variant is chosen, so a deal may
    // already be ready at the tap and Choose need not wait.
    WinnableDeals::Instance().Prove();
    if (waitingMode == 0) return;
    // Unscaled time keeps the wait at real seconds whatever the game's time scale: from 3, frames
    // of 0.02 s use it up in about 150 updates.
    waitLeft -= engine::Time::unscaledDeltaTime();
    if (WinnableDeals::Instance().ReadyCount(waitingMode) > 0 || waitLeft <= 0)
        StartGame(waitingMode);
}
