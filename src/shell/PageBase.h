#pragma once
// A full-screen page. Exactly one page is current; showing another hides it.
#include "engine/core/Object.h"

class PageBase : public engine::Component {
  public:
    static PageBase* CurPage() { return _curPage.Get(); }
    static void SetCurPage(PageBase* p) { _curPage.Reset(p); }

    virtual void Initialize() {}
    // true: hides the current page (another one), then centres and activates this one.
    // false: stops every tween in the app, parks the page off-screen and deactivates it.
    virtual void Show(bool dispaly);
    bool IsActive() const { return gameObject()->activeSelf(); }

  private:
    static engine::ObjRef<PageBase> _curPage;
};
