#pragma once
// Ties the four sides of a widget's (or panel's) rectangle to a target's rectangle: each
// side sits at `relative` of the way across the target plus `absolute` units. Applied when
// set, at Start and whenever the target's rectangle changes (a window resize), so anchored
// backgrounds and masks always cover the screen.
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

namespace engine {

class Anchor : public Component {
  public:
    struct Side {
        float relative = 0;
        float absolute = 0;
    };
    ObjRef<GameObject> target;
    Side left{0, 0}, right{1, 0}, bottom{0, 0}, top{1, 0};

    // Stretch to the target on all four sides with zero offsets.
    void SetStretch(GameObject* targetObject);
    void Apply();
    void Start() override { Apply(); }
    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window.
    double SecondsUntilUpdateDue() const override { return kNever; }

    // The rectangle of an object's widget or panel in world (design) space.
    static bool WorldRectOf(const GameObject* obj, Rect& out);

  private:
    Rect last_{};
    bool applied_ = false;
};

}  // namespace engine
