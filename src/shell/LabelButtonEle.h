#pragma once
// A text button with the press semantics of ButtonEle; the label itself never changes.
#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

class LabelButtonEle : public engine::Component {
  public:
    using Action = std::function<void(engine::Label*)>;

    engine::Label* LabelButton = nullptr;
    bool IsPlaySound = true;
    std::string pressSound;
    Action OnPress, OnDragOut, OnRelease;
    bool OnReleaseCancel = false;

    void Initialize(int depth, engine::Vec2 position, float fontSize,
                    const std::string& pressSoundClip);
    void HandlePress();
    void HandleDragOut();
    void HandleRelease();
};
