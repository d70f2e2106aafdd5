/*
 * Asks for OK or Cancel and puts the answer off until the picture has shrunk away. The buttons
 * record the choice in IsOk and start the close; CloseComplete reads it at the end of the tween
 * and runs OkAction if it was OK.
 */
#include "screens/ReStartPop.h"

#include "engine/tween/Tween.h"
#include "screens/ScreenParts.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/ScreenSingleton.h"

using engine::GameObject;

engine::ObjRef<ReStartPop> ReStartPop::_instance;

ReStartPop* ReStartPop::Instance() {
    return ScreenSingleton(_instance, "ReStartPop", GameRoot::POP);
}

void ReStartPop::Initialize() {
    Pop::Initialize();
    ScreenParts::ScreenMask(gameObject(), "bgMask", 0.7f, 0);
    bg = Extension::AddUISprite(gameObject(), "bg", "MenuScreen", "bg_savedgame", 1,
                                {bgPosition.x, bgPosition.y});
    GameObject* b = bg ? bg->gameObject() : gameObject();
    btnCancel =
        ScreenParts::AddButton(b, "btnCancel", 2, {-102, -79}, "MenuScreen", "cancel",
                               "cancel_press", [this](GameObject* go) { OnCancelRelease(go); });
    btnOk = ScreenParts::AddButton(b, "btnOk", 2, {90, -79}, "MenuScreen", "ok", "ok_press",
                                   [this](GameObject* go) { OnOkRelease(go); });
}

void ReStartPop::Show(bool autoClose) {
    Showup(autoClose);
    if (bg) {
        GameObject* b = bg->gameObject();
        // A shrink still running from a close would end this showing.
        engine::Tweens::StopAll(b);
        b->localScale = {0.1f, 0.1f, 0.1f};
        engine::Tweens::Scale(b, {1, 1, 1}, 0.2f);
    }
    // Cleared for each showing, so an OK from the last one cannot run OkAction again.
    IsOk = false;
}

void ReStartPop::Close() {
    // With no picture to shrink, the close finishes within this very call, which is why the
    // handlers set IsOk before calling Close.
    if (!bg) {
        CloseComplete();
        return;
    }
    // The tween finishes after this call returns, so its callback checks that the pop-up still
    // exists.
    engine::ObjRef<ReStartPop> self(this);
    // Ends a growth or an earlier shrink still running. After OK and then Cancel within 0.2
    // seconds only the second shrink completes, and it finds IsOk false.
    engine::Tweens::StopAll(bg->gameObject());
    engine::Tweens::Scale(bg->gameObject(), {0.1f, 0.1f, 0.1f}, 0.2f).OnComplete([self] {
        if (auto* p = self.Get()) p->CloseComplete();
    });
}

void ReStartPop::CloseComplete() {
    // Closed before OkAction runs, so the action may open another screen without this one still
    // up.
    Pop::Close();
    if (IsOk && OkAction) OkAction();
}

void ReStartPop::OnOkRelease(GameObject*) {
    IsOk = true;
    Close();
}

void ReStartPop::OnCancelRelease(GameObject*) {
    IsOk = false;
    Close();
}

void ReStartPop::Update() {
    if (ScreenParts::TakeBackKey(this)) OnCancelRelease(nullptr);
}
