#pragma once
// A pop-up: a panel drawn above the pages. Pop-ups stack, the newest on top; while any is
// open only pop-ups take touches (the "POP" layer).
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Panel.h"

class Pop : public engine::Component {
  public:
    static constexpr int kBaseRenderQueue = 6000;
    static constexpr int kBaseDepth = 10;

    // The open pop-ups, oldest first.
    static std::vector<Pop*>& PopList();

    bool IsInitialize = false;
    engine::Panel* Panel = nullptr;
    std::function<void()> DoCloseDelegate;

    virtual void Initialize();
    virtual void Show(bool autoClose = true);
    virtual void Showup(bool autoClose = true);
    virtual void Close();
    bool autoClose() const { return _autoClose; }

    void Update() override;
    void OnDestroy() override;

  protected:
    bool _autoClose = true;
};
