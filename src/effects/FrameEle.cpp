/*
 * Plays a list of sprites on one widget: Update counts a delay down and advances an index when it
 * has run out. Initialize comes first, as it fills the list, builds the widget and hooks up the
 * touch callbacks; PlayStart can then replay the same list. At the end of the list a one-shot run
 * reports through OnComplete and stops, while a looping one carries on.
 */
#include "effects/FrameEle.h"

#include "data/PlayOptions.h"
#include "device/Debugger.h"
#include "engine/core/Time.h"
#include "shell/Extension.h"

using engine::GameObject;

void FrameEle::Initialize(int depth, const std::vector<const engine::SpriteAsset*>& spriteList,
                          bool loop, bool completeDestroy) {
    isComplete = false;
    isLoop = loop;
    isCompleteDestroy = completeDestroy;
    SpriteList = spriteList;
    index = 0;
    spriteFrameDelay = SpriteFrameDelayDefault;
    if (SpriteList.empty()) Debugger::Error("FrameEle on {0} has no sprites", gameObject()->name);
    uiSprite = Extension::AddUISprite(
        gameObject(), "FrameGo", SpriteList.empty() ? nullptr : SpriteList.front(), depth, {0, 0});
    if (!uiSprite) return;
    uiSprite->gameObject()->localEulerAngles = {0, 0, 0};
    // The triggers look the component up at each touch and do nothing if it is gone.
    engine::ObjRef<FrameEle> self(this);
    Extension::AddPressDragOutReleaseTrigger(
        uiSprite,
        [self] {
            if (auto* f = self.Get()) f->OnPressed();
        },
        [self] {
            if (auto* f = self.Get()) f->OnDragOuted();
        },
        [self] {
            if (auto* f = self.Get()) f->OnReleased();
        });
}

void FrameEle::PlayStart(bool loop) {
    isLoop = loop;
    isComplete = false;
    index = 0;
    spriteFrameDelay = SpriteFrameDelayDefault;
}

void FrameEle::OnComplete() {
    // The callback runs before the object is switched off and destroyed, so it can still use it.
    if (CompleteAction) CompleteAction();
    if (isCompleteDestroy) {
        gameObject()->SetActive(false);
        GameObject::Destroy(gameObject());
    }
}

void FrameEle::OnPressed() {
    if (OnPressedAction) OnPressedAction();
}
void FrameEle::OnDragOuted() {
    if (OnDragOutedAction) OnDragOutedAction();
}
void FrameEle::OnReleased() {
    if (OnReleasedAction) OnReleasedAction();
}

void FrameEle::Update() {
    if (isComplete || SpriteList.empty()) return;
    // The advance waits for the update after the delay runs out: at 60 frames a second, 0.03 falls
    // to 0.013, then to -0.003, and the third update changes the picture.
    if (spriteFrameDelay > 0) {
        spriteFrameDelay -= engine::Time::deltaTime();
        return;
    }
    ++index;
    if (index >= static_cast<int>(SpriteList.size())) {
        if (!isLoop) {
            OnComplete();
            isComplete = true;
        }
        if (FrameCompleteAction) FrameCompleteAction();
        // Wrapping must precede the lookup below; it also leaves a finished one-shot run on its
        // first picture.
        index = 0;
    }
    // Without motion the pictures keep their timing and callbacks, but the first one stays.
    if (uiSprite && !PlayOptions::ReducedMotion())
        uiSprite->sprite = SpriteList[static_cast<std::size_t>(index)];
    spriteFrameDelay = SpriteFrameDelayDefault;
}

double FrameEle::SecondsUntilUpdateDue() const {
    if (isComplete || SpriteList.empty()) return kNever;
    return engine::Time::Until(spriteFrameDelay);
}
