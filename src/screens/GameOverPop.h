#pragma once
// No move is left: continue (to try undoing), replay the same deal, or start a new game.
// Replay and new game end the winning streak. The table stays active underneath.
#include <memory>
#include <vector>

#include "data/PokerCardsForRestart.h"
#include "engine/core/Object.h"
#include "engine/ui/Widget.h"
#include "model/BoardModel.h"
#include "shell/Pop.h"

class ButtonEle;
class SolverTask;

class GameOverPop : public Pop {
  public:
    GameOverPop();
    ~GameOverPop() override;
    static GameOverPop* Instance();

    // Whether the deal could be won from its start, as the solver finds within a second or
    // two; when it could, "Watch the win" plays its winning line (no statistic changes).
    engine::Label* winnableLabel = nullptr;
    ButtonEle* btnWatch = nullptr;
    void OnWatchRelease(engine::GameObject* go);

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
    // Starts finding out about the deal on the table, unless it is the one already known.
    void AskAboutDeal();
    void ShowAnswer();
    // The table under this pop-up reads the back key itself; acting on the press a frame
    // later keeps the table from taking it again once it is shown.
    bool _backPending = false;
    std::unique_ptr<SolverTask> task_;
    std::vector<PokerCardsForRestart> askedDeal_;  // the deck order the answer is for
    enum class Answer { None, Looking, Winnable, NotWinnable, Unknown } answer_ = Answer::None;
    std::vector<ModelStep> line_;
    static engine::ObjRef<GameOverPop> _instance;
};
