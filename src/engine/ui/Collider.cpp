/*
 * Builds a touch box in the object's own space and tests points against it. ContainsWorld takes
 * the point into that space and asks LocalBox, which works the box out afresh on each call.
 */
#include "engine/ui/Collider.h"

#include <cmath>

#include "engine/platform/Application.h"
#include "engine/ui/UIRoot.h"

namespace engine {

Rect BoxCollider::LocalBox() const {
    Rect r{center.x - size.x / 2, center.y - size.y / 2, center.x + size.x / 2,
           center.y + size.y / 2};
    if (followWidget)
        if (auto* w = gameObject()->GetComponent<Widget>()) {
            r = w->LocalRect();
            r.left -= margin.x / 2;
            r.right += margin.x / 2;
            r.bottom -= margin.y / 2;
            r.top += margin.y / 2;
        }
    if (minTouchDp > 0) {
        // The least size in design units, then in the object's own (scaled) units.
        const float least = minTouchDp * Screen::dpi() / 160 * UIRoot::PixelSizeAdjustment();
        const Affine m = gameObject()->LocalToWorld();
        const Vec2 o = m.Apply({0, 0});
        const Vec2 ex = m.Apply({1, 0}) - o, ey = m.Apply({0, 1}) - o;
        // The lengths of the transformed unit axes are the scale, also under rotation. At scale
        // 0.5 a least size of 40 design units becomes 80 local ones; an axis of scale 0 is skipped
        // below, as it would divide by zero.
        const float sx = std::hypot(ex.x, ex.y), sy = std::hypot(ey.x, ey.y);
        auto grow = [](float& lo, float& hi, float want) {
            if (hi - lo >= want) return;
            const float mid = (lo + hi) / 2;
            lo = mid - want / 2;
            hi = mid + want / 2;
        };
        if (sx > 0) grow(r.left, r.right, least / sx);
        if (sy > 0) grow(r.bottom, r.top, least / sy);
    }
    return r;
}

bool BoxCollider::ContainsWorld(Vec2 designPoint) const {
    const Vec2 local = gameObject()->LocalToWorld().Inverse().Apply(designPoint);
    return LocalBox().Contains(local);
}

}  // namespace engine
