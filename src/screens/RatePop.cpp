/*
 * Offers three answers to a request for a rating, each of which closes the pop-up. Only the first
 * sets IsRated; the other two leave it as it was, so they do not count as having rated.
 */
#include "screens/RatePop.h"

#include "data/CommonSetting.h"
#include "device/PackageManager.h"
#include "screens/ScreenParts.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "shell/ScreenSingleton.h"

using engine::GameObject;

engine::ObjRef<RatePop> RatePop::_instance;

RatePop* RatePop::Instance() {
    return ScreenSingleton(_instance, "RatePop", GameRoot::POP);
}

void RatePop::Initialize() {
    Pop::Initialize();
    // One higher than the order PromptOnlyKingCanMovePop gives its panel.
    if (Panel) Panel->sortingOrder = 2;
    ScreenParts::ScreenMask(gameObject(), "bgMask", 0.7058824f, 0);
    bg = Extension::AddUISprite(gameObject(), "bg", "RateScreen", "bg_rate", 1, {0, 0});
    GameObject* b = bg ? bg->gameObject() : gameObject();
    // No pressed pictures: the buttons darken while held.
    const engine::Color tint = ScreenParts::kPressTint;
    btnRate = ScreenParts::AddButton(
        b, "btnRate", 2, {0, 20}, "RateScreen", "btn_great", "",
        [this](GameObject* go) { OnRateRelease(go); }, false, tint);
    btnWorse = ScreenParts::AddButton(
        b, "btnWorse", 2, {0, -60}, "RateScreen", "btn_worse", "",
        [this](GameObject* go) { OnWorseRelease(go); }, false, tint);
    ScreenParts::AddButton(
        b, "btnLater", 2, {0, -140}, "RateScreen", "btn_nothanks", "",
        [this](GameObject* go) { OnLaterRelease(go); }, false, tint);
}

void RatePop::Show(bool autoClose) {
    Showup(autoClose);
}

void RatePop::OnRateRelease(GameObject*) {
    // Marked on the press itself, before the store opens: whether a rating was then given is not
    // known here.
    CommonSetting::Instance().IsRated = true;
    PackageManager::RateUs();
    Close();
}

void RatePop::OnLaterRelease(GameObject*) {
    Close();
}

void RatePop::OnWorseRelease(GameObject*) {
    Close();
    ScreenParts::ContactSupport();
}
