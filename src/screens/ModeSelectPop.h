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
    ButtonEle* btnWinnableDeal = nullptr;       // the "Winnable deal" switch
    engine::Label* waitLabel = nullptr;         // while a winnable deal is still sought

    // The longest a chosen variant waits for a deal proved winnable before it deals one at
    // random (and the table says so).
    static constexpr float kWaitSeconds = 3;

    void Initialize() override;
    void Show(bool autoClose = true) override;
    void OnNoScoreRelease(engine::GameObject* go);
    void OnStandardRelease(engine::GameObject* go);
    void OnVegasRelease(engine::GameObject* go);
    // Starts the new game in the variant now set.
    void OnRightGoRelease(engine::GameObject* go);
    void OnLeftGoRelease(engine::GameObject* go);
    // Turns the switch over (remembered in the settings).
    void OnWinnableDealRelease(engine::GameObject* go);
    void RefreshWinnableDeal();
    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window; with the
    // "Winnable deal" switch on, it proves deals and counts down its wait for one.
    double SecondsUntilUpdateDue() const override;

  private:
    void Choose(int playMode);
    void StartGame(int playMode);
    int waitingMode = 0;  // the variant chosen while its winnable deal is sought; 0: none
    float waitLeft = 0;
    static engine::ObjRef<ModeSelectPop> _instance;
};
