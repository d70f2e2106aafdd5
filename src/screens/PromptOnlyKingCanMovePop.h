#pragma once
// Tells the player that a row cannot be dealt from the stock now (the message is part of
// its picture); closing returns to the table.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "shell/Pop.h"

class ButtonEle;

class PromptOnlyKingCanMovePop : public Pop {
  public:
    static PromptOnlyKingCanMovePop* Instance();

    engine::Vec3 bgPosition{0, 0, 0};
    engine::SpriteWidget* bg = nullptr;
    ButtonEle* btnOK = nullptr;

    void Initialize() override;
    void Show(bool autoClose = true) override;
    void CloseComplete();
    void OnOKRelease(engine::GameObject* go);
    void Update() override;
    double SecondsUntilUpdateDue() const override;

  private:
    // The table under this pop-up reads the back key itself; acting on the press a frame
    // later keeps the table from taking it again once it is shown.
    bool _backPending = false;
    static engine::ObjRef<PromptOnlyKingCanMovePop> _instance;
};
