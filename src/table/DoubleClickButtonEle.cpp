#include "table/DoubleClickButtonEle.h"

#include "engine/core/Time.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"

void DoubleClickButtonEle::Initialize(const std::string& directionName,
                                      const std::string& spritName, int depeh, engine::Vec2 pos) {
    GameObject* go = gameObject();
    go->localPosition = {pos.x, pos.y, 0};
    DoubleClickSprite = go->AddComponent<engine::SpriteWidget>();
    DoubleClickSprite->sprite = Res::SpriteGet(directionName, spritName);
    DoubleClickSprite->depth = depeh;
    DoubleClickSprite->MakePixelPerfect();
    engine::ObjRef<DoubleClickButtonEle> self(this);
    Extension::AddClickTrigger(DoubleClickSprite, [self] {
        if (auto* s = self.Get()) s->OnBtnClick();
    });
}

engine::Vec3 DoubleClickButtonEle::PointerDesign() {
    float base = 0;
    if (GameRoot* root = GameRoot::Instance(); root && root->BasePanel)
        base = root->BasePanel->LocalRect().height();
    const engine::Vec2 d =
        engine::UIRoot::ScreenToDesign(engine::UICamera::lastPointerPixels(), base);
    return {d.x, d.y, 0};
}

void DoubleClickButtonEle::OnBtnClick() {
    if (!clickReady) {
        clickReady = true;
        delayTime = 0.3f;
        return;
    }
    clickReady = false;
    if (delayTime > 0) {
        if (enabled() && OnBgDoubleClick) OnBgDoubleClick(DoubleClickSprite);
    } else {
        ReportClick();
    }
}

void DoubleClickButtonEle::ReportClick() {
    if (enabled() && OnClick) OnClick(PointerDesign());
}

void DoubleClickButtonEle::Update() {
    delayTime -= engine::Time::deltaTime();
    if (delayTime <= 0 && clickReady) {
        clickReady = false;
        ReportClick();
    }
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
    bgDragStart = now;
    if (OnBgDrag) OnBgDrag(delta);
}

void DoubleClickButtonEle::OnDragEnd() {
    if (OnBgDragEnd) OnBgDragEnd();
}
