#pragma once
// A box that takes touches. It follows its widget's rectangle (plus a margin) unless a
// fixed size is given, and may be given a least size on the screen for a finger.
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
    // However small the widget is drawn, the box reaches at least this many
    // density-independent pixels across and up, centred on it (0: no minimum).
    float minTouchDp = 0;

    Rect LocalBox() const;
    bool ContainsWorld(Vec2 designPoint) const;
};

}  // namespace engine
