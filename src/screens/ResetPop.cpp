/*
 * Wipes the player's statistics once confirmed and brings the home page's board up to date;
 * cancelling only closes.
 */
#include "screens/ResetPop.h"

#include "data/PlayerData.h"
#include "screens/HomePage.h"
#include "screens/ScreenParts.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/ScreenSingleton.h"

using engine::GameObject;

engine::ObjRef<ResetPop> ResetPop::_instance;

ResetPop* ResetPop::Instance() {
    return ScreenSingleton(_instance, "ResetPop", GameRoot::POP);
}

void ResetPop::Initialize() {
    Pop::Initialize();
    ScreenParts::ScreenMask(gameObject(), "bgMask", 0.27450982f, 0);
    bg = Extension::AddUISprite(gameObject(), "bg", "MenuScreen", "bg_resetconfirm", 1, {0, 0});
    // Without the picture the buttons hang from the pop-up itself, so the question can still be
    // answered.
    GameObject* b = bg ? bg->gameObject() : gameObject();
    btnReset = ScreenParts::AddButton(b, "btnReset", 2, {-133, -62}, "PauseScreen", "ok",
                                      "ok_press", [this](GameObject* go) { OnResetRelease(go); });
    btnCancel =
        ScreenParts::AddButton(b, "btnCancel", 2, {133, -62}, "PauseScreen", "cancel",
                               "cancel_press", [this](GameObject* go) { OnCancelRelease(go); });
}

void ResetPop::Show(bool autoClose) {
    Showup(autoClose);
}

void ResetPop::OnResetRelease(GameObject*) {
    // The wipe must come before the refresh, or the board would go on showing the old figures.
    PlayerData::Instance().Intial();
    HomePage::Instance()->RefreshStatisticsBoard();
    Close();
}

void ResetPop::OnCancelRelease(GameObject*) {
    Close();
}
