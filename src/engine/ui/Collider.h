#pragma once
// A box that takes touches. It follows its widget's rectangle (plus a margin) unless a
// fixed size is given.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

namespace engine {

class BoxCollider : public Component {
  public:
    bool followWidget = true;
    Vec2 margin{0, 0};  // added to the widget's width and height
    Vec2 center{0, 0};  // fixed box, when followWidget is false
    Vec2 size{0, 0};

    Rect LocalBox() const;
    bool ContainsWorld(Vec2 designPoint) const;
};

}  // namespace engine
