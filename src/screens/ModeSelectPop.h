#pragma once
// The choice of the suit variant for a new game.
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "shell/Pop.h"

class ButtonEle;

class ModeSelectPop : public Pop {
  public:
    static ModeSelectPop* Instance();

    engine::SpriteWidget* bg = nullptr;
    ButtonEle* btnScoreModeNoScore = nullptr;   // one suit
    ButtonEle* btnScoreModeStandard = nullptr;  // two suits
    ButtonEle* btnScoreModeVegas = nullptr;     // four suits
    ButtonEle* btnLeftGo = nullptr;             // back

    void Initialize() override;
    void Show(bool autoClose = true) override;
    void OnNoScoreRelease(engine::GameObject* go);
    void OnStandardRelease(engine::GameObject* go);
    void OnVegasRelease(engine::GameObject* go);
    // Starts the new game in the variant now set.
    void OnRightGoRelease(engine::GameObject* go);
    void OnLeftGoRelease(engine::GameObject* go);
    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window.
    double SecondsUntilUpdateDue() const override { return kNever; }

  private:
    void Choose(int playMode);
    static engine::ObjRef<ModeSelectPop> _instance;
};
