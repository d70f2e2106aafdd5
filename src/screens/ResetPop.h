#pragma once
// Confirms wiping every statistic.
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "shell/Pop.h"

class ButtonEle;

class ResetPop : public Pop {
  public:
    static ResetPop* Instance();

    engine::SpriteWidget* bg = nullptr;
    ButtonEle* btnReset = nullptr;
    ButtonEle* btnCancel = nullptr;

    void Initialize() override;
    void Show(bool autoClose = true) override;
    // The statistics are stored with every record at the next save.
    void OnResetRelease(engine::GameObject* go);
    void OnCancelRelease(engine::GameObject* go);

  private:
    static engine::ObjRef<ResetPop> _instance;
};
