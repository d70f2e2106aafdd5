/*
 * Fits a widget or panel to a target's rectangle. Apply measures the target in world space,
 * carries the result into the parent's space and places each side by its fraction and offset.
 * Update measures again and calls Apply only when the rectangle differs from the one last stored.
 */
#include "engine/ui/Anchor.h"

#include <algorithm>

#include "engine/ui/Panel.h"

namespace engine {

bool Anchor::WorldRectOf(const GameObject* obj, Rect& out) {
    if (!obj) return false;
    Rect local;
    if (auto* w = obj->GetComponent<Widget>())
        local = w->LocalRect();
    else if (auto* p = obj->GetComponent<Panel>())
        local = p->LocalRect();
    else
        return false;
    const Affine m = obj->LocalToWorld();
    const Vec2 a = m.Apply({local.left, local.bottom}), b = m.Apply({local.right, local.top});
    // A negative scale swaps the corners; min and max restore left <= right and bottom <= top.
    out = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return true;
}

void Anchor::SetStretch(GameObject* targetObject) {
    target.Reset(targetObject);
    left = {0, 0};
    right = {1, 0};
    bottom = {0, 0};
    top = {1, 0};
    Apply();
}

void Anchor::Update() {
    Rect r;
    if (!WorldRectOf(target.Get(), r)) return;
    // Only the target is compared. After changing a side, or moving this object's parent, call
    // Apply directly.
    if (!applied_ || r.left != last_.left || r.right != last_.right || r.top != last_.top ||
        r.bottom != last_.bottom)
        Apply();
}

void Anchor::Apply() {
    GameObject* self = gameObject();
    Rect t;
    if (!self || !WorldRectOf(target.Get(), t)) return;
    last_ = t;
    applied_ = true;
    const Affine toParent = self->parent() ? self->parent()->LocalToWorld().Inverse() : Affine{};
    const Vec2 a = toParent.Apply({t.left, t.bottom}), b = toParent.Apply({t.right, t.top});
    const Rect pt{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    // With pt.left -400, width 800, relative 1 and absolute -10, a side lands at -400 + 800 - 10 =
    // 390.
    const float l = pt.left + pt.width() * left.relative + left.absolute;
    const float r = pt.left + pt.width() * right.relative + right.absolute;
    const float bo = pt.bottom + pt.height() * bottom.relative + bottom.absolute;
    const float to = pt.bottom + pt.height() * top.relative + top.absolute;
    const float w = std::max(0.f, r - l), h = std::max(0.f, to - bo);
    if (auto* widget = self->GetComponent<Widget>()) {
        const Vec2 po = PivotOffset(widget->pivot);
        widget->SetSize(w, h);
        // The position is the pivot's, so it moves in from the lower left corner by the pivot's
        // share of the size.
        self->localPosition.x = l + po.x * w;
        self->localPosition.y = bo + po.y * h;
    } else if (auto* panel = self->GetComponent<Panel>()) {
        // A panel keeps its position; its rectangle (clip region) moves to cover the area.
        const Vec3 p = self->localPosition;
        if (panel->clipping != Panel::Clipping::None) {
            // Panel::LocalRect adds clipOffset back, so it is taken off here to keep the region on
            // the area whatever the offset.
            panel->clipCenter = Vec2{(l + r) / 2 - p.x, (bo + to) / 2 - p.y} - panel->clipOffset;
            panel->clipSize = {w, h};
        } else {
            panel->SetRect((l + r) / 2 - p.x, (bo + to) / 2 - p.y, w, h);
        }
    }
}

}  // namespace engine
