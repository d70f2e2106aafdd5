/*
 * Asks before leaving the app, with a promotion above three buttons. The promotion and the try
 * button both open the advertised link and close the pop-up, the exit button saves and quits, and
 * cancel or the back key only closes.
 */
#include "screens/QuitPop.h"

#include "engine/platform/Application.h"
#include "screens/ScreenParts.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/ScreenSingleton.h"
#include "shell/Settings.h"

using engine::GameObject;

engine::ObjRef<QuitPop> QuitPop::_instance;

QuitPop* QuitPop::Instance() {
    return ScreenSingleton(_instance, "QuitPop", GameRoot::POP);
}

void QuitPop::Initialize() {
    Pop::Initialize();
    ScreenParts::ScreenMask(gameObject(), "bgMask", 0.7f, 0);
    auto* bg = Extension::AddUISprite(gameObject(), "bg", "QuitScreen", "quit_bg", 2, {0, 0});
    // If the background could not be made, the buttons hang from the pop-up itself, so it can
    // still be answered.
    GameObject* b = bg ? bg->gameObject() : gameObject();
    auto on = [this](void (QuitPop::*handler)(GameObject*)) {
        return [this, handler](GameObject* go) { (this->*handler)(go); };
    };
    ButtonEle* recommend =
        ScreenParts::AddButton(b, "btnRecommend", 2, {0, -59}, "QuitScreen", "quit_promo_360", "",
                               on(&QuitPop::OnRecommendRelease), false, ScreenParts::kPressTint);
    // The badge is a child of the promotion, so it moves with it and takes on its scale too: 0.6
    // times 0.95 draws it at 0.57.
    GameObject* promo = recommend->gameObject();
    promo->localScale = {0.95f, 0.95f, 1};
    GameObject* badge = Extension::AddGo(promo, "adIconGo");
    badge->localPosition = {-164.95f, -80.96f, 0};
    badge->localScale = {0.6f, 0.6f, 0.6f};
    Extension::AddUISprite(badge, "UISprite", "TRoot", "icon_ad", 80, {0, 0});
    ScreenParts::AddButton(b, "btnReplay", 2, {-128, -179}, "QuitScreen", "button_try",
                           "button_try_on", on(&QuitPop::OnTryRelease));
    ScreenParts::AddButton(b, "btnMenu", 2, {0, -179}, "QuitScreen", "button_exit",
                           "button_exit_on", on(&QuitPop::OnExitRelease));
    ScreenParts::AddButton(b, "btnContinue", 2, {128, -179}, "QuitScreen", "button_cancel",
                           "button_cancel_on", on(&QuitPop::OnCancelRelease));
}

void QuitPop::Show(bool autoClose) {
    Showup(autoClose);
}

void QuitPop::OnRecommendRelease(GameObject*) {
    engine::Application::OpenURL(FENNICK_QUIT_PROMO_URL);
    Close();
}

void QuitPop::OnTryRelease(GameObject* go) {
    OnRecommendRelease(go);
}

void QuitPop::OnExitRelease(GameObject*) {
    Close();
    // The save comes before Quit so that the records are written while the app still runs.
    if (GameRoot* root = GameRoot::Instance()) root->DataSave("");
    engine::Application::Quit();
}

void QuitPop::OnCancelRelease(GameObject*) {
    Close();
}

// ShownThisFrame is tested first, so the press that opened the pop-up is neither acted on nor
// taken here.
void QuitPop::Update() {
    // Closes whether or not it is on top.
    if (!ShownThisFrame() && Pop::TakeBackKey()) Close();
}
