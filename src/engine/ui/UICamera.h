#pragma once
// Routes the pointer to colliders. A touch goes to the topmost active collider on a layer
// in `eventReceiverMask`: the highest panel depth x 1000 + widget depth, ties going to the
// one drawn later.
//
// Messages (Component::On...): press on touch down; release to the pressed object wherever
// the touch ends; a drag starts once the touch has moved more than DragThreshold() pixels
// from where it went down, then every move sends its pixel delta; drag-out when a dragging
// touch leaves the pressed collider; on release, drag end after a drag, otherwise a click
// when the touch ends over the pressed collider, and a double click as well when the
// previous click on the same object came less than kDoubleClickTime seconds before and
// within the drag threshold of it.
//
// A finger wobbles far more than a mouse: its threshold is the touch slop, kTouchSlopDp
// density-independent pixels (kTouchSlopDp x dpi / 160 screen pixels), while a mouse only
// has to move more than kMouseDragThreshold pixels.
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class BoxCollider;

struct Touch {
    int id = 0;
    Vec2 pos;         // pixels
    Vec2 delta;       // pixels, since the previous event
    Vec2 totalDelta;  // pixels, since the press
    ObjRef<GameObject> pressed;
    bool finger = false;
    bool dragStarted = false;
    bool inside = true;
};

class UICamera : public Component {
  public:
    static constexpr float kMouseDragThreshold = 4.f;
    static constexpr float kTouchSlopDp = 8.f;
    static constexpr double kDoubleClickTime = 0.35;

    // Pixels a press may move and still be a tap, at the screen's density.
    static float DragThreshold(bool finger);

    UICamera();
    ~UICamera() override;
    static UICamera* Main();

    unsigned eventReceiverMask = ~0u;

    void ProcessPointer(const PointerEvent& e);
    // The topmost collider object under a design point on the masked layers.
    GameObject* Raycast(Vec2 designPoint) const;

    // The touch being handled (valid during a message), and the last pointer position.
    static const Touch* currentTouch();
    static Vec2 lastPointerPixels();
    bool touchActive() const { return touchDown_; }

  private:
    // The steps of ProcessPointer: a press; a move or release of the touch that is down.
    void PointerDown(Vec2 px, Vec2 design, bool finger);
    void PointerMove(Vec2 px, Vec2 design);
    void PointerUp(Vec2 px, Vec2 design);
    // The touch's position, its delta since the last event and since the press.
    void FollowTouch(Vec2 px);
    // A move of a touch that has become a drag: the delta, and drag-out on leaving.
    void Drag(Vec2 design);
    // A release over the pressed collider: a click, and a double click when it is one.
    void Click(GameObject* pressed, Vec2 px);

    Touch touch_;
    bool touchDown_ = false;
    int nextTouchId_ = 0;
    ObjRef<GameObject> lastClick_;
    double lastClickTime_ = -10;
    Vec2 lastClickPos_;
};

// Sends a touch message to every component of `target`, in the order they were added.
template <class Fn>
void SendToComponents(GameObject* target, Fn&& fn) {
    if (!target) return;
    std::vector<ObjRef<Component>> comps;
    for (auto& c : target->components())
        comps.emplace_back(c.get());
    for (auto& ref : comps)
        if (Component* c = ref.Get()) fn(*c);
}

}  // namespace engine
