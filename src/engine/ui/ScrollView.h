#pragma once
// A clipped panel whose children scroll along one axis when dragged, with momentum after
// the finger lifts and a spring that pulls the content back within the panel.
// Children take part through a DragScrollView on their collider objects.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

namespace engine {

class Panel;

class ScrollView : public Component {
  public:
    enum class Movement { Horizontal, Vertical };
    enum class DragEffect { None, Momentum, MomentumAndSpring };

    Movement movement = Movement::Vertical;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    float momentumAmount = 60;
    bool restrictWithinPanel = true;
    bool disableDragIfFits = false;

    Panel* panel() const;
    void Press(bool down);
    void Drag(Vec2 deltaPixels);
    // Moves the content by `d` design units while the clip window stays where it is.
    void MoveRelative(Vec2 d);
    // Bounds of every active widget below the panel, in the panel's local space.
    bool ContentBounds(Rect& out) const;
    bool ContentFits() const;
    // How far the content must move to lie within the clip region along the axis.
    Vec2 ConstrainOffset() const;
    bool pressed() const { return pressed_; }
    Vec2 velocity() const { return velocity_; }

    void Update() override;
    double SecondsUntilUpdateDue() const override;

  private:
    Vec2 Axis(Vec2 d) const {
        return movement == Movement::Horizontal ? Vec2{d.x, 0} : Vec2{0, d.y};
    }
    bool pressed_ = false;
    Vec2 velocity_{0, 0};
};

class DragScrollView : public Component {
  public:
    ObjRef<ScrollView> scrollView;
    void OnPress(bool isDown) override;
    void OnDrag(Vec2 delta) override;
};

}  // namespace engine
