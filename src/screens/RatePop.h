#pragma once
// Asks for a rating: "great" opens the store's rating page and marks the app rated, "worse"
// opens the support mail, "no thanks" only closes.
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "shell/Pop.h"

class ButtonEle;

class RatePop : public Pop {
  public:
    static RatePop* Instance();

    engine::SpriteWidget* bg = nullptr;
    ButtonEle* btnRate = nullptr;
    ButtonEle* btnWorse = nullptr;
    ButtonEle* btnCancel = nullptr;  // never built

    void Initialize() override;
    void Show(bool autoClose = true) override;
    void OnRateRelease(engine::GameObject* go);
    void OnLaterRelease(engine::GameObject* go);
    void OnWorseRelease(engine::GameObject* go);

  private:
    static engine::ObjRef<RatePop> _instance;
};
