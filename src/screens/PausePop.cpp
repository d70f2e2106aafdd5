/*
 * Builds the pause menu and carries out what its buttons do to the running game. Showing it hides
 * the game page, and the ways out differ in how they treat that page: resuming switches it back
 * on, replaying shows it anew, and saving leaves it for the home page. A back press is noted in
 * one Update and acted on in the next, through the same close as the resume button.
 */
#include "screens/PausePop.h"

#include "data/GameData.h"
#include "device/Debugger.h"
#include "engine/core/Math.h"
#include "model/Deal.h"
#include "screens/HomePage.h"
#include "screens/NewGamePop.h"
#include "screens/ScreenParts.h"
#include "screens/SoundSwitches.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/Res.h"
#include "shell/ScreenSingleton.h"
#include "table/GamePage.h"

using engine::GameObject;

engine::ObjRef<PausePop> PausePop::_instance;

PausePop* PausePop::Instance() {
    return ScreenSingleton(_instance, "PausePop", GameRoot::POP);
}

void PausePop::Initialize() {
    Pop::Initialize();
    const float H = ScreenParts::PopH();
    bg = ScreenParts::FullScreen(gameObject(), "bg", "HelpScreen", "help_bg", 1);
    GameObject* b = bg ? bg->gameObject() : gameObject();
    Extension::AddUISprite(b, "pauseTitle", "PauseScreen", "pause", 2, {0, 197 * H / 480});
    // Binds a member handler to this pop-up. The callback holds a plain this pointer, so it is
    // valid only while the pop-up lives.
    auto on = [this](void (PausePop::*handler)(GameObject*)) {
        return [this, handler](GameObject* go) { (this->*handler)(go); };
    };
    // Wired to OnQuitRelease, which resumes the game. Heights are laid out for 480 and scaled by
    // H: at 600 this button sits at 150 instead of 120, while the x offsets stay fixed.
    btnResume = ScreenParts::AddButton(b, "btnResume", 3, {0, 120 * H / 480}, "PauseScreen",
                                       "btn_resume", "btn_resume_on", on(&PausePop::OnQuitRelease));
    ScreenParts::AddButton(b, "btnReplay", 3, {0, 45 * H / 480}, "Setting", "btn_replay",
                           "btn_replay_on", on(&PausePop::OnRepalyRelease));
    btnNewGame =
        ScreenParts::AddButton(b, "btnNewGame", 3, {0, -30 * H / 480}, "PauseScreen", "btn_newgame",
                               "btn_newgame_on", on(&PausePop::OnNewGameRelease));
    btnSaveAndExit = ScreenParts::AddButton(b, "btnSaveAndExit", 3, {6, -105 * H / 480},
                                            "PauseScreen", "btn_saveexit", "btn_savexit_on",
                                            on(&PausePop::OnSaveAndExitRelease));
    btnMusic = ScreenParts::AddButton(b, "btnMusic", 3, {350, -160 * H / 480}, "Setting",
                                      "btn_music", "", on(&PausePop::OnMusicRelease), true);
    btnSound = ScreenParts::AddButton(b, "btnSound", 3, {270, -185 * H / 480}, "Setting",
                                      "btn_sound", "", on(&PausePop::OnSoundRelease), true);
    // Bottom left, level with the sound switch.
    dealLabel = Extension::AddTTLabel(b, "dealLabel", Res::Arial(), 22, {-370, -185 * H / 480}, 3,
                                      engine::Label::Overflow::ResizeFreely,
                                      engine::Label::Alignment::Left, engine::Pivot::Left);
    if (dealLabel) dealLabel->color = {1, 0.96f, 0.8f, 1};
}

std::string PausePop::DealText() {
    const GameData& game = GameData::Instance();
    static const char* const kVariants[] = {"One suit", "Two suits", "Four suits"};
    // Checked before the names are indexed: playMode 2 reads entry 1, "Two suits", while 0 or 4
    // would fall outside the array.
    if (!Deal::IsNumber(game.dealNumber) || game.playMode < 1 || game.playMode > 3) return "";
    return std::string(kVariants[game.playMode - 1]) + ", deal " + std::to_string(game.dealNumber);
}

void PausePop::Show(bool autoClose) {
    Showup(autoClose);
    // A press noted just before an earlier close by button would otherwise shut this showing at
    // its first Update.
    _backPending = false;
    if (dealLabel) {
        const std::string text = DealText();
        dealLabel->gameObject()->SetActive(!text.empty());
        dealLabel->SetText(text);
    }
    ScreenParts::HideGamePage();
    if (autoClose) BtnSoundRefresh();
}

void PausePop::BtnSoundRefresh() {
    SoundSwitches::Refresh(btnMusic, btnSound);
}

void PausePop::CloseComplete() {
    Pop::Close();
    ScreenParts::ReactivateGamePage();
}

void PausePop::OnQuitRelease(GameObject*) {
    CloseComplete();
}

// Replaying counts as one more game played and ends the winning streak. The page is shown anew
// through its Show, so this calls Pop::Close and not CloseComplete, which would switch the old
// table back on.
void PausePop::OnRepalyRelease(GameObject*) {
    Pop::Close();
    GameData& game = GameData::Instance();
    if (const auto s = ScreenParts::Stats(game.playMode)) {
        *s.played = engine::SaturatingAdd(*s.played, 1);
        *s.streak = 0;
    }
    game.IsContinue = false;
    game.IsRestart = true;
    GamePage::Instance()->Show(true);
}

void PausePop::OnNewGameRelease(GameObject*) {
    NewGamePop::Instance()->Show(true);
}

void PausePop::OnSaveAndExitRelease(GameObject*) {
    Pop::Close();
    // IsContinue is set only when there was a page to leave; the home page opens either way.
    if (GamePage* page = GamePage::Existing()) {
        page->Show(false);
        GameData::Instance().IsContinue = true;
    } else {
        Debugger::Error("save and exit without a game page");
    }
    HomePage::Instance()->Show(true);
}

void PausePop::OnMusicRelease(GameObject* go) {
    SoundSwitches::ToggleMusic(go);
    BtnSoundRefresh();
}

void PausePop::OnSoundRelease(GameObject* go) {
    SoundSwitches::ToggleSound(go);
    BtnSoundRefresh();
}

void PausePop::Update() {
    if (_backPending) {
        _backPending = false;
        CloseComplete();
    } else if (ScreenParts::TakeBackKey(this)) {
        _backPending = true;
    }
}

// No further input may follow a noted press, so 0 asks for the next Update at once; with kNever a
// still window would leave the close waiting.
double PausePop::SecondsUntilUpdateDue() const {
    return _backPending ? 0 : kNever;
}
