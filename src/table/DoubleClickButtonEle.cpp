/*
 * Tells single taps, double taps and drags apart on one sprite and passes them to callbacks. A
 * first tap is merely remembered; a second one close by within 0.3 s makes a double tap, while
 * Update reports a lone tap once the wait runs out. Initialize has to run first, as it creates the
 * sprite and hooks up its click.
 */
#include "table/DoubleClickButtonEle.h"

#include "engine/core/Time.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"

using engine::GameObject;

void DoubleClickButtonEle::Initialize(const std::string& directionName,
                                      const std::string& spritName, int depeh, engine::Vec2 pos) {
    GameObject* go = gameObject();
    go->localPosition = {pos.x, pos.y, 0};
    DoubleClickSprite = go->AddComponent<engine::SpriteWidget>();
    DoubleClickSprite->sprite = Res::SpriteGet(directionName, spritName);
    DoubleClickSprite->depth = depeh;
    DoubleClickSprite->MakePixelPerfect();
    // The handler holds a reference that reads null once this object is destroyed, so a late click
    // does nothing.
    engine::ObjRef<DoubleClickButtonEle> self(this);
    Extension::AddClickTrigger(DoubleClickSprite, [self] {
        if (auto* s = self.Get()) s->OnBtnClick();
    });
}

engine::Vec2 DoubleClickButtonEle::ToDesign(engine::Vec2 pixels) {
    float base = 0;
    if (GameRoot* root = GameRoot::Instance(); root && root->BasePanel)
        base = root->BasePanel->LocalRect().height();
    return engine::UIRoot::ScreenToDesign(pixels, base);
}

engine::Vec3 DoubleClickButtonEle::PointerDesign() {
    const engine::Vec2 d = ToDesign(engine::UICamera::lastPointerPixels());
    return {d.x, d.y, 0};
}

void DoubleClickButtonEle::OnBtnClick() {
    const engine::Touch* touch = engine::UICamera::currentTouch();
    const engine::Vec2 at = touch ? touch->pos : engine::UICamera::lastPointerPixels();
    if (clickReady) {
        const float slop = engine::UICamera::DragThreshold(touch && touch->finger);
        // Squared lengths are compared, in pixels: with a slop of 10, taps 6 across and 8 up apart
        // give 100, which still counts as close.
        if ((at - firstTapPixels_).SqrMagnitude() > slop * slop) {
            // Too far from the first tap for a double tap: the first stands alone where it
            // was, and this one waits for its own second.
            clickReady = false;
            const engine::Vec2 d = ToDesign(firstTapPixels_);
            ReportClick({d.x, d.y, 0});
        }
    }
    // Also reached when the far tap above has just cleared the flag, so that tap starts a fresh
    // wait.
    if (!clickReady) {
        clickReady = true;
        delayTime = 0.3f;
        firstTapPixels_ = at;
        return;
    }
    clickReady = false;
    if (delayTime > 0) {
        if (enabled() && OnBgDoubleClick) OnBgDoubleClick(DoubleClickSprite);
    } else {
        ReportClick(PointerDesign());
    }
}

void DoubleClickButtonEle::ReportClick(engine::Vec3 at) {
    if (enabled() && OnClick) OnClick(at);
}

void DoubleClickButtonEle::Update() {
    delayTime -= engine::Time::deltaTime();
    if (delayTime <= 0 && clickReady) {
        clickReady = false;
        ReportClick(PointerDesign());
    }
}

double DoubleClickButtonEle::SecondsUntilUpdateDue() const {
    // Time matters just while a first tap is waiting.
    return clickReady ? engine::Time::Until(delayTime) : kNever;
}

void DoubleClickButtonEle::OnDragStart() {
    if (!enabled()) return;
    bgDragStart = PointerDesign();
    if (OnBgDragStart) OnBgDragStart(bgDragStart);
}

void DoubleClickButtonEle::OnDrag(engine::Vec2) {
    if (!enabled()) return;
    const engine::Vec3 now = PointerDesign();
    const engine::Vec3 delta = now - bgDragStart;
    // Moving the start makes each delta one step: positions 0, 5, 12 report 5, then 7.
    bgDragStart = now;
    if (OnBgDrag) OnBgDrag(delta);
}

void DoubleClickButtonEle::OnDragEnd() {
    // Reported even when disabled, so a drag under way still ends for its listener.
    if (OnBgDragEnd) OnBgDragEnd();
}
