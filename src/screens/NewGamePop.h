#pragma once
// Confirms leaving the current game for a new deal in the same variant; cancelling goes
// back to the pause pop-up, or to the table when it was asked for from the table.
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
    // Asked for over the table in play (the new-game key): the table is hidden meanwhile,
    // and cancelling shows it again.
    void ShowOverGame();
    // Closes and re-opens the pause pop-up (or the table).
    void Close() override;
    void CloseComplete();
    void OnOkRelease(engine::GameObject* go);
    void OnCancelRelease(engine::GameObject* go);
    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window.
    double SecondsUntilUpdateDue() const override { return kNever; }

  private:
    bool overGame_ = false;
    static engine::ObjRef<NewGamePop> _instance;
};
