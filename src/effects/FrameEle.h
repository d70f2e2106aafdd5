#pragma once
// A flip-book: shows a list of sprites one after another, looping or once, with touch hooks.
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

namespace engine {
struct SpriteAsset;
}

class FrameEle : public engine::Component {
  public:
    using Action = std::function<void()>;

    bool isLoop = true;
    bool isComplete = false;
    bool isCompleteDestroy = false;
    int index = 0;
    float spriteFrameDelay = 0;
    float SpriteFrameDelayDefault = 0.03f;
    std::vector<const engine::SpriteAsset*> SpriteList;
    engine::SpriteWidget* uiSprite = nullptr;
    Action OnPressedAction, OnDragOutedAction, OnReleasedAction, CompleteAction,
        FrameCompleteAction;

    // Adds the widget "FrameGo" showing the first sprite.
    void Initialize(int depth, const std::vector<const engine::SpriteAsset*>& spriteList,
                    bool loop = true, bool completeDestroy = false);
    // Restarts from the first picture; what is shown changes at the next advance.
    void PlayStart(bool loop = false);
    void OnComplete();
    void OnPressed();
    void OnDragOuted();
    void OnReleased();

    void Update() override;
    double SecondsUntilUpdateDue() const override;
};
