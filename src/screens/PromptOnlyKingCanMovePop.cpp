/*
 * Shows a picture message with an OK button over the table, which stays in view because Show does
 * not hide the game page. OK and the back key both end in CloseComplete, which closes the pop-up
 * first and then reactivates the page.
 */
#include "screens/PromptOnlyKingCanMovePop.h"

#include "screens/ScreenParts.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/ScreenSingleton.h"

using engine::GameObject;

engine::ObjRef<PromptOnlyKingCanMovePop> PromptOnlyKingCanMovePop::_instance;

PromptOnlyKingCanMovePop* PromptOnlyKingCanMovePop::Instance() {
    return ScreenSingleton(_instance, "PromptOnlyKingCanMovePop", GameRoot::POP);
}

void PromptOnlyKingCanMovePop::Initialize() {
    Pop::Initialize();
    // Black at about 39 percent, so the table still shows through.
    ScreenParts::ScreenMask(gameObject(), "bgMask", 0.39215687f, 0);
    bg = Extension::AddUISprite(gameObject(), "bg", "GameScreen", "bg_prompt", 1,
                                {bgPosition.x, bgPosition.y});
    GameObject* b = bg ? bg->gameObject() : gameObject();
    btnOK = ScreenParts::AddButton(b, "btnOK", 3, {0, -79}, "PauseScreen", "ok", "ok_press",
                                   [this](GameObject* go) { OnOKRelease(go); });
}

void PromptOnlyKingCanMovePop::Show(bool autoClose) {
    Showup(autoClose);
    // Drops a press left over from an earlier showing, which would close this one at once.
    _backPending = false;
    if (Panel) Panel->sortingOrder = 1;
}

void PromptOnlyKingCanMovePop::CloseComplete() {
    Pop::Close();
    ScreenParts::ReactivateGamePage();
}

void PromptOnlyKingCanMovePop::OnOKRelease(GameObject*) {
    CloseComplete();
}

void PromptOnlyKingCanMovePop::Update() {
    if (_backPending) {
        _backPending = false;
        CloseComplete();
    } else if (ScreenParts::TakeBackKey(this)) {
        _backPending = true;
    }
}

// 0 while a press waits, because the close must not depend on new input arriving.
double PromptOnlyKingCanMovePop::SecondsUntilUpdateDue() const {
    return _backPending ? 0 : kNever;
}
