/*
 * Turns pointer events into messages on the components of the object that was pressed. A press
 * raycasts through the object tree once and stores its target in touch_; later moves and the
 * release go to that target wherever the pointer is. Handlers may destroy objects, so the target
 * is held by reference and read again between messages. While an event is handled, currentTouch()
 * exposes touch_ to the handlers.
 */
#include "engine/ui/UICamera.h"

#include <tuple>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Layers.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Render.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {
UICamera* g_main = nullptr;
const Touch* g_current = nullptr;
Vec2 g_lastPointer;

struct Hit {
    GameObject* obj;
    int raycastDepth;
    DrawKey key;
};

// A collider outside the clip region of a panel above it is not seen, so it takes no touch.
bool ClippedAway(const GameObject* o, Vec2 p) {
    for (const GameObject* a = o; a; a = a->parent()) {
        Rect clip;
        if (const Panel* panel = a->GetComponent<Panel>();
            panel && panel->WorldClip(clip) && !clip.Contains(p))
            return true;
    }
    return false;
}

void Collect(GameObject* o, unsigned mask, Vec2 p, std::vector<Hit>& out) {
    // An inactive or dying object hides its whole subtree, while one that merely fails the
    // collider test below still has its children searched.
    if (!o->activeSelf() || o->IsPendingDestroy()) return;
    if (auto* col = o->GetComponent<BoxCollider>(); col && col->enabled() &&
                                                    (LayerMask::Bit(o->layer) & mask) &&
                                                    col->ContainsWorld(p) && !ClippedAway(o, p)) {
        Widget* w = o->GetComponent<Widget>();
        Panel* panel = w ? w->FindPanel() : nullptr;
        // Without a widget, or when the widget finds no panel, the nearest panel on the object or
        // its ancestors supplies the depth.
        if (!panel)
            for (GameObject* a = o; a && !panel; a = a->parent())
                panel = a->GetComponent<Panel>();
        // A widget of depth 5 in a panel of depth 2 gets 2005. A missing panel or widget counts as
        // 0.
        const int depth = (panel ? panel->depth : 0) * 1000 + (w ? w->depth : 0);
        out.push_back({o, depth, w ? DrawOrderKey(*w) : DrawKey{}});
    }
    for (auto& ch : o->children())
        Collect(ch.get(), mask, p, out);
}
}  // namespace

UICamera::UICamera() {
    // The first camera constructed stays the main one until it is destroyed; others that already
    // exist don't take its place.
    if (!g_main) g_main = this;
}

UICamera::~UICamera() {
    if (g_main == this) g_main = nullptr;
}

UICamera* UICamera::Main() {
    return g_main;
}
float UICamera::DragThreshold(bool finger) {
    if (!finger) return kMouseDragThreshold;
    // An unknown density counts as 160 dpi, giving 8 pixels; at 320 dpi the slop is 16.
    const float dpi = Screen::dpi() > 0 ? Screen::dpi() : 160.f;
    return kTouchSlopDp * dpi / 160.f;
}
const Touch* UICamera::currentTouch() {
    return g_current;
}
Vec2 UICamera::lastPointerPixels() {
    return g_lastPointer;
}

GameObject* UICamera::Raycast(Vec2 p) const {
    std::vector<Hit> hits;
    for (auto& r : Engine::Current()->roots())
        Collect(r.get(), eventReceiverMask, p, hits);
    // On equal depth the larger draw key wins, and on equal keys the hit collected later.
    const Hit* best = nullptr;
    for (const Hit& h : hits)
        if (!best || h.raycastDepth > best->raycastDepth ||
            (h.raycastDepth == best->raycastDepth && !(h.key < best->key)))
            best = &h;
    return best ? best->obj : nullptr;
}

void UICamera::ProcessPointer(const PointerEvent& e) {
    const Vec2 px{e.x, e.y};
    g_lastPointer = px;
    const Vec2 design = UIRoot::ScreenToDesign(px);
    // Clears the current touch on every way out of this function, so no pointer to it lingers
    // after the messages.
    struct CurrentGuard {
        explicit CurrentGuard(const Touch* t) { g_current = t; }
        ~CurrentGuard() { g_current = nullptr; }
    } guard(&touch_);

    switch (e.phase) {
        case PointerPhase::Down:
            PointerDown(px, design, e.finger);
            break;
        case PointerPhase::Move:
            if (touchDown_) PointerMove(px, design);
            break;
        case PointerPhase::Up:
            if (touchDown_) PointerUp(px, design);
            break;
    }
}

void UICamera::PointerDown(Vec2 px, Vec2 design, bool finger) {
    // Starting from a fresh Touch drops the drag state and deltas of the previous one.
    touch_ = Touch{};
    touch_.id = ++nextTouchId_;
    touch_.pos = px;
    touch_.finger = finger;
    touchDown_ = true;
    GameObject* target = Raycast(design);
    // Stored before the message goes out, so handlers can already read it through currentTouch().
    // It may be null; the touch is then still followed but sends nothing.
    touch_.pressed.Reset(target);
    SendToComponents(target, [](Component& c) { c.OnPress(true); });
}

void UICamera::FollowTouch(Vec2 px) {
    touch_.delta = px - touch_.pos;
    // Deltas add up with their signs, so moving 10 pixels right and 7 back leaves 3, not 17.
    touch_.totalDelta += touch_.delta;
    touch_.pos = px;
}

void UICamera::PointerMove(Vec2 px, Vec2 design) {
    FollowTouch(px);
    GameObject* pressed = touch_.pressed.Get();
    if (!pressed) return;
    const float slop = DragThreshold(touch_.finger);
    if (!touch_.dragStarted && touch_.totalDelta.SqrMagnitude() > slop * slop) {
        // OnDragStart comes before the first OnDrag, which the same move sends. That OnDrag
        // carries only this move's delta, not the distance covered before the threshold was
        // passed.
        touch_.dragStarted = true;
        SendToComponents(pressed, [](Component& c) { c.OnDragStart(); });
    }
    if (touch_.dragStarted) Drag(design);
}

void UICamera::Drag(Vec2 design) {
    const Vec2 d = touch_.delta;
    SendToComponents(touch_.pressed.Get(), [d](Component& c) { c.OnDrag(d); });
    // OnDrag may have destroyed the object; then there is no collider, and drag-out goes to
    // nobody.
    GameObject* pressed = touch_.pressed.Get();
    auto* col = pressed ? pressed->GetComponent<BoxCollider>() : nullptr;
    const bool inside = col && col->ContainsWorld(design);
    if (touch_.inside && !inside) {
        GameObject* dragged = pressed;
        SendToComponents(pressed, [dragged](Component& c) { c.OnDragOut(dragged); });
    }
    // Coming back over the collider sets this again, so a second exit sends another drag-out.
    touch_.inside = inside;
}

void UICamera::PointerUp(Vec2 px, Vec2 design) {
    FollowTouch(px);
    // Cleared before the messages, so handlers of the release already see touchActive() as false.
    touchDown_ = false;
    GameObject* pressed = touch_.pressed.Get();
    if (!pressed) return;
    SendToComponents(pressed, [](Component& c) { c.OnPress(false); });
    // Only PointerMove starts a drag, so the release's own movement can't turn a tap into one.
    if (touch_.dragStarted) {
        SendToComponents(touch_.pressed.Get(), [](Component& c) { c.OnDragEnd(); });
        return;
    }
    pressed = touch_.pressed.Get();
    auto* col = pressed ? pressed->GetComponent<BoxCollider>() : nullptr;
    if (col && col->ContainsWorld(design)) Click(pressed, px);
}

void UICamera::Click(GameObject* pressed, Vec2 px) {
    const double now = Time::realtimeSinceStartup();
    const float slop = DragThreshold(touch_.finger);
    // Decided before OnClick is sent, while the record still describes the previous click.
    const bool isDouble = lastClick_.Get() == pressed && now - lastClickTime_ < kDoubleClickTime &&
                          (px - lastClickPos_).SqrMagnitude() <= slop * slop;
    SendToComponents(pressed, [](Component& c) { c.OnClick(); });
    if (isDouble) {
        SendToComponents(touch_.pressed.Get(), [](Component& c) { c.OnDoubleClick(); });
        // Forgetting the click keeps a third one from pairing with the second: clicks at 0, 0.2
        // and 0.4 s give a click, a double click and a click.
        lastClick_ = nullptr;
        lastClickTime_ = -10;
    } else {
        lastClick_.Reset(pressed);
        lastClickTime_ = now;
        lastClickPos_ = px;
    }
}

}  // namespace engine
