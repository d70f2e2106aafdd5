/*
 * Switches between full-screen pages by hiding the current one before the next takes its place.
 */
#include "shell/PageBase.h"

#include "engine/tween/Tween.h"
#include "engine/ui/UIRoot.h"

using engine::GameObject;

engine::ObjRef<PageBase> PageBase::_curPage;

void PageBase::Show(bool dispaly) {
    GameObject* go = gameObject();
    if (dispaly) {
        PageBase* cur = CurPage();
        // Without the test against this, showing the current page again would first hide it.
        if (cur && cur != this && cur->gameObject()->activeSelf()) cur->Show(false);
        SetCurPage(this);
        go->localPosition = {0, 0, 0};
        go->SetActive(true);
    } else {
        engine::Tweens::StopAllGlobal();
        const engine::UIRoot* root = engine::UIRoot::First();
        const float width = root ? static_cast<float>(root->manualWidth) : 800.f;
        // Two widths to the right, 1600 units when there is no UIRoot.
        go->localPosition = {2 * width, 0, 0};
        go->SetActive(false);
    }
}
