#pragma once
// The pause pop-up over a hidden table: resume, replay the same deal, a new game in the same
// variant, save and exit, and the music and sound switches. The back key resumes.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "shell/Pop.h"

class ButtonEle;

class PausePop : public Pop {
  public:
    static PausePop* Instance();

    engine::SpriteWidget* bg = nullptr;
    engine::Vec3 bgPosition{0, 0, 0};
    ButtonEle* btnMusic = nullptr;
    ButtonEle* btnNewGame = nullptr;
    ButtonEle* btnResume = nullptr;
    ButtonEle* btnSaveAndExit = nullptr;
    ButtonEle* btnSound = nullptr;
    // The deal's number, so a player can tell others which deal they played.
    engine::Label* dealLabel = nullptr;

    void Initialize() override;
    // Also hides the game page.
    void Show(bool autoClose = true) override;
    void BtnSoundRefresh();
    // "Two suits, deal 123456789"; empty for a game of unknown number.
    static std::string DealText();
    // Resume: closes and shows the game page again.
    void CloseComplete();
    void OnQuitRelease(engine::GameObject* go);
    void OnRepalyRelease(engine::GameObject* go);
    void OnNewGameRelease(engine::GameObject* go);
    void OnSaveAndExitRelease(engine::GameObject* go);
    void OnMusicRelease(engine::GameObject* go);
    void OnSoundRelease(engine::GameObject* go);
    void Update() override;
    double SecondsUntilUpdateDue() const override;

  private:
    // The table under this pop-up reads the back key itself; acting on the press a frame
    // later keeps the table from taking it again once it is shown.
    bool _backPending = false;
    static engine::ObjRef<PausePop> _instance;
};
