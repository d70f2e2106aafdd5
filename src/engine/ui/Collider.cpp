#include "engine/ui/Collider.h"

namespace engine {

Rect BoxCollider::LocalBox() const {
    if (followWidget) {
        if (auto* w = gameObject()->GetComponent<Widget>()) {
            Rect r = w->LocalRect();
            r.left -= margin.x / 2;
            r.right += margin.x / 2;
            r.bottom -= margin.y / 2;
            r.top += margin.y / 2;
            return r;
        }
    }
    return {center.x - size.x / 2, center.y - size.y / 2, center.x + size.x / 2,
            center.y + size.y / 2};
}

bool BoxCollider::ContainsWorld(Vec2 designPoint) const {
    const Vec2 local = gameObject()->LocalToWorld().Inverse().Apply(designPoint);
    return LocalBox().Contains(local);
}

}  // namespace engine
