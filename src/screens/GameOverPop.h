#pragma once
// No move is left: continue (to try undoing), replay the same deal, or start a new game.
// Replay and new game end the winning streak. The table stays active underneath.
#include "engine/core/Object.h"
#include "shell/Pop.h"

class GameOverPop : public Pop {
  public:
    static GameOverPop* Instance();

    void Initialize() override;
    void Show(bool autoClose = true) override;
    void OnContinueAndTryUndosRelease(engine::GameObject* go);
    void OnReStartRelease(engine::GameObject* go);
    void OnNewGameRelease(engine::GameObject* go);
    // The current variant's winning streak back to 0.
    void GameOverAction();
    void Update() override;
    double SecondsUntilUpdateDue() const override;

  private:
    // The table under this pop-up reads the back key itself; acting on the press a frame
    // later keeps the table from taking it again once it is shown.
    bool _backPending = false;
    static engine::ObjRef<GameOverPop> _instance;
};
