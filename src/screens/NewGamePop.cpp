/*
 * Asks whether to give up the current game and carries out the answer. The flag overGame_
 * remembers where the question came from: Show clears it, ShowOverGame sets it, and CloseComplete
 * reads it to bring back either the table or the pause pop-up. Confirming goes through the same
 * closing path first and then starts a new game.
 */
#include "screens/NewGamePop.h"

#include "data/GameData.h"
#include "engine/core/Math.h"
#include "screens/PausePop.h"
#include "screens/ScreenParts.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/ScreenSingleton.h"
#include "table/GamePage.h"

using engine::GameObject;

engine::ObjRef<NewGamePop> NewGamePop::_instance;

NewGamePop* NewGamePop::Instance() {
    return ScreenSingleton(_instance, "NewGamePop", GameRoot::POP);
}

void NewGamePop::Initialize() {
    Pop::Initialize();
    bg = ScreenParts::FullScreen(gameObject(), "bg", "HelpScreen", "help_bg", 1);
    GameObject* b = bg ? bg->gameObject() : gameObject();
    b->localPosition = bgPosition;
    Extension::AddUISprite(b, "textBg", "PauseScreen", "bj_tan", 2, {0, 0});
    ScreenParts::ScreenMask(b, "bgMask", 0.3529412f, 1);
    btnOk = ScreenParts::AddButton(b, "btnOk", 3, {-136, -81}, "PauseScreen", "ok", "ok_press",
                                   [this](GameObject* go) { OnOkRelease(go); });
    btnCancel =
        ScreenParts::AddButton(b, "btnCancel", 3, {147, -81}, "PauseScreen", "cancel",
                               "cancel_press", [this](GameObject* go) { OnCancelRelease(go); });
}

void NewGamePop::Show(bool autoClose) {
    Showup(autoClose);
    overGame_ = false;
}

void NewGamePop::ShowOverGame() {
    Show(true);
    // Must follow Show, which clears the flag; set earlier, it would be lost and cancelling would
    // lead to the pause pop-up.
    overGame_ = true;
    ScreenParts::HideGamePage();
}

void NewGamePop::Close() {
    CloseComplete();
}

void NewGamePop::CloseComplete() {
    Pop::Close();
    if (overGame_) {
        overGame_ = false;
        ScreenParts::ReactivateGamePage();
    } else {
        PausePop::Instance()->Show(true);
    }
}

void NewGamePop::OnOkRelease(GameObject*) {
    Close();
    GamePage::DestroyPage();
    // Close has just brought back the table or the pause pop-up, so both are taken down before the
    // new page is made. The qualified name calls the base version directly, past any override in
    // PausePop.
    PausePop::Instance()->Pop::Close();
    GameData& game = GameData::Instance();
    if (const auto s = ScreenParts::Stats(game.playMode))
        *s.played = engine::SaturatingAdd(*s.played, 1);
    game.IsContinue = false;
    GamePage::Instance()->Show(true);
}

void NewGamePop::OnCancelRelease(GameObject*) {
    Close();
}

void NewGamePop::Update() {
    if (ScreenParts::TakeBackKey(this)) Close();
}
