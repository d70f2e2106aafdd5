#pragma once
// A panel draws the widgets below it as one group. Panels draw by sorting order, then by
// starting render queue (a panel that sets none starts at 3000: above the game page's back
// and table containers, below its front container and the pop-ups), then depth, then
// creation. The touch order of a widget is panel depth x 1000 + widget depth.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"

namespace engine {

class Panel : public Component {
  public:
    const Panel* AsPanel() const override { return this; }
    enum class Clipping { None, SoftClip };
    static constexpr int kDefaultRenderQueue = 3000;

    int depth = 0;
    int startingRenderQueue = kDefaultRenderQueue;
    int sortingOrder = 0;
    float alpha = 1;
    Clipping clipping = Clipping::None;
    // Clip region: centre and size in the panel's local space, moved by clipOffset.
    Vec2 clipCenter{0, 0};
    Vec2 clipSize{800, 480};
    Vec2 clipSoftness{0, 0};
    Vec2 clipOffset{0, 0};

    // The rectangle anchors read: the clip region when clipping, otherwise the rect set
    // with SetRect (centred on the panel's origin, as the base panel is).
    void SetRect(float x, float y, float width, float height);
    Rect LocalRect() const;
    // Clip rectangle in world (design) space; false when the panel does not clip.
    bool WorldClip(Rect& out) const;

  private:
    float rectW_ = 800, rectH_ = 480, rectX_ = 0, rectY_ = 0;
};

}  // namespace engine
