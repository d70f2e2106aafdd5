/*
 * Builds the settings pop-up and turns its button events into changes of shared state. The chosen
 * card back lives in GameData and the two sound switches in CommonSetting, so the pop-up keeps no
 * copy of them and Show(true) draws both afresh. The card back and sound handlers first write the
 * shared value, then call the matching refresh, which reads it back. The back button and the back
 * key both lead to the home page, while the options open without closing this pop-up.
 */
#include "screens/SettingPop.h"

#include "data/GameData.h"
#include "engine/platform/Application.h"
#include "screens/HomePage.h"
#include "screens/OptionsPop.h"
#include "screens/ScreenParts.h"
#include "screens/SoundSwitches.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/ScreenSingleton.h"
#include "shell/Settings.h"

using engine::GameObject;

engine::ObjRef<SettingPop> SettingPop::_instance;

SettingPop* SettingPop::Instance() {
    return ScreenSingleton(_instance, "SettingPop", GameRoot::POP);
}

void SettingPop::Initialize() {
    Pop::Initialize();
    const float H = ScreenParts::PopH();
    bg = ScreenParts::FullScreen(gameObject(), "bg", "HelpScreen", "help_bg", 1);
    // Without a background widget the rest hangs directly on the pop-up's own object, so the
    // controls still get built.
    GameObject* b = bg ? bg->gameObject() : gameObject();
    // Positions scaled by H / 480 follow the screen's shape, the others stay fixed: the title sits
    // at y = 170 for H = 480 and at 212.5 for H = 600.
    Extension::AddUISprite(b, "titlebg", "Setting", "titlebg", 3, {0, 170 * H / 480});
    Extension::AddUISprite(b, "cardbackbg", "Setting", "cardbackbg", 3, {120, 98});
    Extension::AddUISprite(b, "musicbg", "Setting", "musicbg", 3, {-188, 98});
    Extension::AddUISprite(b, "bg_cardback", "Setting", "bg_cardback", 3, {67, 3});
    Extension::AddUISprite(b, "bg_cardback_fennick", "Setting", "bg_cardback_fennick", 3, {175, 3});

    // Turns a member function into a button action. The result holds a plain this pointer, so a
    // button must not call it after the pop-up is gone.
    auto on = [this](void (SettingPop::*handler)(GameObject*)) {
        return [this, handler](GameObject* go) { (this->*handler)(go); };
    };
    // The frames act on press, so the choice shows while the finger is still down.
    btnSelectCardBackOne =
        ScreenParts::AddButton(b, "firstCardBack", 2, {66, 3}, "Setting", "bg_choseback", "",
                               nullptr, false, engine::Color::Clear(), "deal_one");
    // ButtonEle runs OnPress as the last step of a press, so the frame that SetCard puts on the
    // button is not overwritten by the press handling.
    btnSelectCardBackOne->OnPress = on(&SettingPop::OnSelectCardBackOne);
    btnSelectCardBackTwo =
        ScreenParts::AddButton(b, "secondCardBack", 2, {174, 3}, "Setting", "bg_choseback", "",
                               nullptr, false, engine::Color::Clear(), "deal_one");
    btnSelectCardBackTwo->OnPress = on(&SettingPop::OnSelectCardBackTwo);
    btnMusic = ScreenParts::AddButton(b, "btnMusic", 2, {-237, 16}, "Setting", "btn_music", "",
                                      on(&SettingPop::OnMusicRelease), true);
    btnSound = ScreenParts::AddButton(b, "btnSound", 2, {-152, 16}, "Setting", "btn_sound", "",
                                      on(&SettingPop::OnSoundRelease), true);
    btnRightGo =
        ScreenParts::AddButton(b, "btnRightGo", 2, {-340, -150 * H / 480}, "SelectSuitsScreen",
                               "btn_back", "btn_backOn", on(&SettingPop::OnRightGoRelease));
    // Below the sound switches, clear of the back button at every shape.
    btnOptions = ScreenParts::AddButton(b, "btnOptions", 2, {-188, -88}, "Setting", "btn_options",
                                        "btn_options_on", on(&SettingPop::OnOptionsRelease));
}

// With false it neither redraws the switches nor the frames, though InPlayScene is cleared either
// way.
void SettingPop::Show(bool autoClose) {
    Showup(autoClose);
    if (GameRoot* root = GameRoot::Instance()) root->InPlayScene = false;
    if (autoClose) {
        // The pause pop-up flips the same switches, so the pictures may be out of date since the
        // last time this one was open.
        BtnMusicRefresh();
        SetCard();
    }
}

void SettingPop::BtnMusicRefresh() {
    SoundSwitches::Refresh(btnMusic, btnSound);
}

// Until this first runs, both buttons carry the selection frame from Initialize. A null sprite
// blanks a frame but leaves its button in place, so the other back can still be chosen. A card
// back other than Yellow or Red leaves both frames as they are.
void SettingPop::SetCard() {
    if (!btnSelectCardBackOne || !btnSelectCardBackTwo) return;
    Sprite frame = Res::SpriteGet("Setting", "bg_choseback");
    switch (GameData::Instance().cardback) {
        case GamePageCardBack::Yellow:
            btnSelectCardBackOne->SetSprite(frame);
            btnSelectCardBackTwo->SetSprite(nullptr);
            break;
        case GamePageCardBack::Red:
            btnSelectCardBackOne->SetSprite(nullptr);
            btnSelectCardBackTwo->SetSprite(frame);
            break;
        default:
            break;
    }
}

void SettingPop::OnSelectCardBackOne(GameObject*) {
    GameData::Instance().cardback = GamePageCardBack::Yellow;
    SetCard();
}

void SettingPop::OnSelectCardBackTwo(GameObject*) {
    GameData::Instance().cardback = GamePageCardBack::Red;
    SetCard();
}

void SettingPop::OnMusicRelease(GameObject* go) {
    // The toggle has to come first, because the refresh picks its pictures from the settings as
    // they stand.
    SoundSwitches::ToggleMusic(go);
    BtnMusicRefresh();
}

void SettingPop::OnSoundRelease(GameObject* go) {
    SoundSwitches::ToggleSound(go);
    BtnMusicRefresh();
}

void SettingPop::OnRightGoRelease(GameObject*) {
    HomePage::Instance()->Show(true);
    Pop::Close();
}

void SettingPop::OnOptionsRelease(GameObject*) {
    OptionsPop::Instance()->Show(true);
}

void SettingPop::OnCloseRelease(GameObject*) {
    HomePage::Instance()->Show(true);
    Pop::Close();
}

void SettingPop::OnPrivacyPolicyBtnGoRelease(GameObject*) {
    engine::Application::OpenURL(FENNICK_PRIVACY_URL);
}

// The four background handlers only store the choice in GameData; nothing is redrawn here.
void SettingPop::OnSelectBgOne(GameObject*) {
    GameData::Instance().background = GamePageBackground::Green;
}
void SettingPop::OnSelectBgTwo(GameObject*) {
    GameData::Instance().background = GamePageBackground::Red;
}
void SettingPop::OnSelectBgThree(GameObject*) {
    GameData::Instance().background = GamePageBackground::Blue;
}
void SettingPop::OnSelectBgFour(GameObject*) {
    GameData::Instance().background = GamePageBackground::Gray;
}

void SettingPop::Update() {
    // The handler ignores its argument, so the back key can pass null where a button would pass
    // its object.
    if (ScreenParts::TakeBackKey(this)) OnCloseRelease(nullptr);
}
