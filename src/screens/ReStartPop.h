#pragma once
// An OK/Cancel confirmation over the saved-game picture. Its opener supplies OkAction, which
// runs only after a close that began with OK, once the shrink has finished.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "shell/Pop.h"

class ButtonEle;

class ReStartPop : public Pop {
  public:
    static ReStartPop* Instance();

    engine::Vec3 bgPosition{0, 9, 0};
    engine::SpriteWidget* bg = nullptr;
    ButtonEle* btnCancel = nullptr;
    ButtonEle* btnOk = nullptr;
    bool IsOk = false;
    std::function<void()> OkAction;

    void Initialize() override;
    // Grows the picture in from a tenth of its size.
    void Show(bool autoClose = true) override;
    // Shrinks the picture, then CloseComplete.
    void Close() override;
    void CloseComplete();
    void OnOkRelease(engine::GameObject* go);
    void OnCancelRelease(engine::GameObject* go);
    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window.
    double SecondsUntilUpdateDue() const override { return kNever; }

  private:
    static engine::ObjRef<ReStartPop> _instance;
};
