#pragma once
// Confirms leaving the current game for a new deal in the same variant; cancelling goes
// back to the pause pop-up.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "shell/Pop.h"

class ButtonEle;

class NewGamePop : public Pop {
  public:
    static NewGamePop* Instance();

    engine::Vec3 bgPosition{0, 0, 0};
    engine::SpriteWidget* bg = nullptr;
    ButtonEle* btnOk = nullptr;
    ButtonEle* btnCancel = nullptr;

    void Initialize() override;
    void Show(bool autoClose = true) override;
    // Closes and re-opens the pause pop-up.
    void Close() override;
    void CloseComplete();
    void OnOkRelease(engine::GameObject* go);
    void OnCancelRelease(engine::GameObject* go);
    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window.
    double SecondsUntilUpdateDue() const override { return kNever; }

  private:
    static engine::ObjRef<NewGamePop> _instance;
};
