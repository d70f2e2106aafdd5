#pragma once
// Callback lists for the touch messages of its object. Press runs on touch down, release
// when that touch ends (wherever it ends), drag-out when a dragging touch leaves the
// collider, click and double click on taps.
#include <functional>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class EventTrigger : public Component {
  public:
    using Callback = std::function<void()>;
    std::vector<Callback> onPress, onRelease, onClick, onDoubleClick, onDragOut, onDragStart,
        onDragEnd;
    std::vector<std::function<void(Vec2)>> onDrag;

    void OnPress(bool isDown) override { Run(isDown ? onPress : onRelease); }
    void OnClick() override { Run(onClick); }
    void OnDoubleClick() override { Run(onDoubleClick); }
    void OnDragOut(GameObject*) override { Run(onDragOut); }
    void OnDragStart() override { Run(onDragStart); }
    void OnDragEnd() override { Run(onDragEnd); }
    void OnDrag(Vec2 delta) override {
        auto copy = onDrag;
        for (auto& fn : copy)
            if (fn) fn(delta);
    }

  private:
    // A callback may clear the list it came from; run a copy.
    static void Run(const std::vector<Callback>& list) {
        auto copy = list;
        for (auto& fn : copy)
            if (fn) fn();
    }
};

}  // namespace engine
