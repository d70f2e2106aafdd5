/*
 * Scrolls content by moving the panel's own object and shifting its clip offset the opposite way.
 * A DragScrollView forwards presses and pixel deltas to the ScrollView it refers to; dragging
 * moves the content at once and feeds a running velocity, which Update turns into coasting and a
 * pull back to the edges after release. SecondsUntilUpdateDue repeats Update's conditions, so the
 * two have to change together.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {
constexpr float kSpringStrength = 13.f;  // per second, as a fraction of the distance left
constexpr float kMomentumDecay = 6.f;    // per second
}  // namespace

Panel* ScrollView::panel() const {
    return gameObject()->GetComponent<Panel>();
}

void ScrollView::Press(bool down) {
    if (!enabled()) return;
    pressed_ = down;
    // A new press stops any coasting left from the previous drag.
    if (down) velocity_ = {0, 0};
}

void ScrollView::Drag(Vec2 deltaPixels) {
    if (!enabled() || !pressed_) return;
    if (disableDragIfFits && ContentFits()) return;
    const float k = UIRoot::PixelSizeAdjustment();
    // Screen y runs down, design y up.
    const Vec2 d = Axis({deltaPixels.x * k, -deltaPixels.y * k});
    MoveRelative(d);
    // The floor on the frame time avoids a division by zero and limits the speed one move can
    // report: 5 units count as at most 1200 units per second.
    const float dt = std::max(Time::unscaledDeltaTime(), 1.f / 240.f);
    const Vec2 v = d * (1.f / dt);
    // Half old and half new, so a single uneven move doesn't set the coasting speed alone.
    velocity_ = velocity_ * 0.5f + v * 0.5f;
}

void ScrollView::MoveRelative(Vec2 d) {
    GameObject* go = gameObject();
    go->localPosition.x += d.x;
    go->localPosition.y += d.y;
    if (Panel* p = panel()) p->clipOffset = p->clipOffset - d;
}

// Returns false and leaves `out` untouched when no active widget is found.
bool ScrollView::ContentBounds(Rect& out) const {
    const Affine toPanel = gameObject()->LocalToWorld().Inverse();
    bool any = false;
    std::vector<Widget*> widgets;
    for (auto& ch : gameObject()->children())
        ch->GetComponentsInChildren(widgets);
    for (Widget* w : widgets) {
        if (!w->gameObject()->activeInHierarchy()) continue;
        const Rect r = w->LocalRect();
        const Affine m = toPanel * w->gameObject()->LocalToWorld();
        // All four corners are mapped, since a rotated widget can have its extremes at any of
        // them.
        for (Vec2 c : {Vec2{r.left, r.bottom}, Vec2{r.right, r.top}, Vec2{r.left, r.top},
                       Vec2{r.right, r.bottom}}) {
            const Vec2 p = m.Apply(c);
            if (!any) {
                out = {p.x, p.y, p.x, p.y};
                any = true;
            }
            out.left = std::min(out.left, p.x);
            out.right = std::max(out.right, p.x);
            out.bottom = std::min(out.bottom, p.y);
            out.top = std::max(out.top, p.y);
        }
    }
    return any;
}

bool ScrollView::ContentFits() const {
    Rect b;
    Panel* p = panel();
    if (!p || !ContentBounds(b)) return true;
    const Rect clip = p->LocalRect();
    return movement == Movement::Horizontal ? b.width() <= clip.width() + 0.5f
                                            : b.height() <= clip.height() + 0.5f;
}

// Content smaller than the clip region lines up with its left or top edge, as does larger content
// that leaves a gap there; otherwise a gap at the far edge is closed. With a clip from 0 to 400
// and content from -250 to 350, the right edge falls 50 short, so x is 50.
Vec2 ScrollView::ConstrainOffset() const {
    Rect b;
    Panel* p = panel();
    if (!p || !ContentBounds(b)) return {0, 0};
    const Rect clip = p->LocalRect();
    Vec2 off{0, 0};
    if (movement == Movement::Horizontal) {
        if (b.width() <= clip.width() || b.left > clip.left)
            off.x = clip.left - b.left;
        else if (b.right < clip.right)
            off.x = clip.right - b.right;
    } else {
        if (b.height() <= clip.height() || b.top < clip.top)
            off.y = clip.top - b.top;
        else if (b.bottom > clip.bottom)
            off.y = clip.bottom - b.bottom;
    }
    return off;
}

void ScrollView::Update() {
    if (pressed_) return;
    const float dt = Time::unscaledDeltaTime();
    if (dragEffect != DragEffect::None && velocity_.SqrMagnitude() > 1.f) {
        // At a momentumAmount of 60 the factor is 1: 600 units per second over a 1/60 s frame
        // moves 10 units.
        MoveRelative(velocity_ * (dt * momentumAmount / 60.f));
        velocity_ = velocity_ * std::exp(-kMomentumDecay * dt);
    } else {
        velocity_ = {0, 0};
    }
    if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring) {
        const Vec2 off = ConstrainOffset();
        if (off.SqrMagnitude() > 1e-4f) {
            velocity_ = velocity_ * 0.5f;
            // Capped at 1 so that a long frame lands on the edge instead of overshooting; a 1/60 s
            // frame closes about 22% of the gap.
            const float k = std::min(1.f, kSpringStrength * dt);
            // Less than 0.1 units from the edge, the rest is covered in one step, which ends the
            // spring.
            MoveRelative(off.SqrMagnitude() < 0.01f ? off : off * k);
        }
    }
}

double ScrollView::SecondsUntilUpdateDue() const {
    if (pressed_) return kNever;
    if (dragEffect != DragEffect::None && velocity_.SqrMagnitude() > 1.f) return 0;
    if (restrictWithinPanel && dragEffect == DragEffect::MomentumAndSpring &&
        ConstrainOffset().SqrMagnitude() > 1e-4f)
        return 0;
    return kNever;
}

void DragScrollView::OnPress(bool isDown) {
    if (auto* sv = scrollView.Get()) sv->Press(isDown);
}

void DragScrollView::OnDrag(Vec2 delta) {
    if (auto* sv = scrollView.Get()) sv->Drag(delta);
}

}  // namespace engine
