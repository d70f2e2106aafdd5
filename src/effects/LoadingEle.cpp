/*
 * Shows an icon inside a child object and turns that child by frame time while the loading flag is
 * set.
 */
#include "effects/LoadingEle.h"

#include "engine/core/Time.h"
#include "shell/Extension.h"

void LoadingEle::Initialize(engine::Vec2 pos) {
    loadingGo = Extension::AddGo(gameObject(), "loadingGo");
    Extension::AddUISprite(loadingGo, "UISprite", "TRoot", "loadingIcon", 120, pos);
}

void LoadingEle::SetIsLoading(bool value) {
    _isLoading = value;
    if (loadingGo) loadingGo->SetActive(value);
}

void LoadingEle::Update() {
    if (_isLoading && loadingGo) loadingGo->localEulerAngles.z += -360 * engine::Time::deltaTime();
}

double LoadingEle::SecondsUntilUpdateDue() const {
    // Zero asks for an update each frame while spinning; a still icon needs none.
    return _isLoading && loadingGo ? 0 : kNever;
}
