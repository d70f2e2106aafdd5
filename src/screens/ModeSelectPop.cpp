#include "screens/ModeSelectPop.h"

#include "data/GameData.h"
#include "engine/core/Math.h"
#include "screens/HomePage.h"
#include "screens/ScreenParts.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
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
    btnLeftGo =
        ScreenParts::AddButton(b, "btnLeftGo", 2, {-340, -150 * H / 480}, "SelectSuitsScreen",
                               "btn_back", "btn_backOn", on(&ModeSelectPop::OnLeftGoRelease));
}

void ModeSelectPop::Show(bool autoClose) {
    Showup(autoClose);
    if (GameRoot* root = GameRoot::Instance()) root->InPlayScene = false;
}

void ModeSelectPop::Choose(int playMode) {
    GameData::Instance().playMode = playMode;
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
    HomePage::Instance()->Show(true);
    Close();
}

void ModeSelectPop::Update() {
    if (ScreenParts::TakeBackKey(this)) OnLeftGoRelease(nullptr);
}
