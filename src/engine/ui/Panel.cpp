/*
 * Supplies a panel's rectangle, taken from the clip region or the set rect, in local and world
 * space.
 */
#include "engine/ui/Panel.h"

#include <algorithm>

namespace engine {

void Panel::SetRect(float x, float y, float width, float height) {
    rectX_ = x;
    rectY_ = y;
    rectW_ = width;
    rectH_ = height;
}

Rect Panel::LocalRect() const {
    if (clipping != Clipping::None) {
        const Vec2 c = clipCenter + clipOffset;
        return {c.x - clipSize.x / 2, c.y - clipSize.y / 2, c.x + clipSize.x / 2,
                c.y + clipSize.y / 2};
    }
    return {rectX_ - rectW_ / 2, rectY_ - rectH_ / 2, rectX_ + rectW_ / 2, rectY_ + rectH_ / 2};
}

bool Panel::WorldClip(Rect& out) const {
    // `out` is left untouched here, so a caller that reuses one rectangle must clear it itself.
    if (clipping == Clipping::None) return false;
    const Rect r = LocalRect();
    const Affine m = gameObject()->LocalToWorld();
    const Vec2 a = m.Apply({r.left, r.bottom}), b = m.Apply({r.right, r.top});
    // Keeps the sides in order when a negative scale swaps the corners.
    out = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return true;
}

}  // namespace engine
