#pragma once
// The base of the game page: its three drawing containers (back, table, front) and the
// per-frame call of GameUpdate.
#include "engine/core/Object.h"
#include "engine/ui/Panel.h"
#include "shell/PageBase.h"

class BaseGamePage : public PageBase {
  public:
    // The game page being shown, or null.
    static BaseGamePage* Current;

    engine::Panel* backContainer = nullptr;
    engine::Panel* gameContainer = nullptr;
    engine::Panel* frontContainer = nullptr;

    void Initialize() override;
    void Update() override { GameUpdate(); }
    // The base's GameUpdate does nothing; the game page says when its own is due.
    double SecondsUntilUpdateDue() const override { return kNever; }
    void OnDestroy() override;

    virtual void IntialGame() {}
    virtual void OnPauseRelease(engine::GameObject* /*go*/) {}
    virtual void GameUpdate() {}
};
