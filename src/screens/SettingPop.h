#pragma once
// Settings: the card back, the music and sound switches and the way to the options. Closing
// returns to the home page.
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "shell/Pop.h"

class ButtonEle;

class SettingPop : public Pop {
  public:
    static SettingPop* Instance();

    engine::SpriteWidget* bg = nullptr;
    ButtonEle* btnSelectCardBackOne = nullptr;
    ButtonEle* btnSelectCardBackTwo = nullptr;
    ButtonEle* btnMusic = nullptr;
    ButtonEle* btnSound = nullptr;
    ButtonEle* btnRightGo = nullptr;
    ButtonEle* btnOptions = nullptr;  // opens the options

    void Initialize() override;
    void Show(bool autoClose = true) override;
    void BtnMusicRefresh();
    // The chosen back shows the selection frame; the other frame shows nothing.
    void SetCard();
    void OnSelectCardBackOne(engine::GameObject* go);
    void OnSelectCardBackTwo(engine::GameObject* go);
    void OnMusicRelease(engine::GameObject* go);
    void OnSoundRelease(engine::GameObject* go);
    void OnRightGoRelease(engine::GameObject* go);
    void OnOptionsRelease(engine::GameObject* go);
    void OnCloseRelease(engine::GameObject* go);
    // Not reachable from any control of the pop-up.
    void OnPrivacyPolicyBtnGoRelease(engine::GameObject* go);
    void OnSelectBgOne(engine::GameObject* go);
    void OnSelectBgTwo(engine::GameObject* go);
    void OnSelectBgThree(engine::GameObject* go);
    void OnSelectBgFour(engine::GameObject* go);
    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window.
    double SecondsUntilUpdateDue() const override { return kNever; }

  private:
    static engine::ObjRef<SettingPop> _instance;
};
