/*
 * Makes a text label act as a button: Initialize builds the label and wires its touch area to the
 * three Handle methods, which pass the label on to the callbacks while the component is enabled.
 */
#include "shell/LabelButtonEle.h"

#include "shell/Extension.h"
#include "shell/GameRoot.h"

using engine::Pivot;

void LabelButtonEle::Initialize(int depth, engine::Vec2 position, float fontSize,
                                const std::string& pressSoundClip) {
    gameObject()->localPosition = {position.x, position.y, 0};
    LabelButton = Extension::AddTTLabel(gameObject(), gameObject()->name, Res::Arial(), fontSize,
                                        {0, 0}, depth, Extension::Overflow::ResizeFreely,
                                        Extension::Alignment::Automatic, Pivot::Center);
    if (LabelButton) {
        Extension::AddPressDragOutReleaseHandlers(LabelButton, this);
    }
    // An empty name selects the default click sound.
    pressSound = pressSoundClip.empty() ? "button_click" : pressSoundClip;
}

void LabelButtonEle::HandlePress() {
    if (!enabled()) return;
    if (IsPlaySound)
        if (GameRoot* root = GameRoot::Instance()) root->PlayOneShot(pressSound);
    OnReleaseCancel = false;
    if (OnPress) OnPress(LabelButton);
}

void LabelButtonEle::HandleDragOut() {
    if (!enabled()) return;
    OnReleaseCancel = true;
    if (OnDragOut) OnDragOut(LabelButton);
}

void LabelButtonEle::HandleRelease() {
    // After a drag out the release is dropped, even if the finger came back, because the next
    // press is what clears the flag.
    if (!enabled() || OnReleaseCancel) return;
    if (OnRelease) OnRelease(LabelButton);
}
