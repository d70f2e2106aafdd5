#pragma once
// Confirms leaving the app, and advertises one other game of the maker.
#include "engine/core/Object.h"
#include "shell/Pop.h"

class QuitPop : public Pop {
  public:
    static QuitPop* Instance();

    void Initialize() override;
    void Show(bool autoClose = true) override;
    // Opens the advertised game's store link.
    void OnRecommendRelease(engine::GameObject* go);
    void OnTryRelease(engine::GameObject* go);
    // Writes every record, then quits.
    void OnExitRelease(engine::GameObject* go);
    void OnCancelRelease(engine::GameObject* go);
    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window.
    double SecondsUntilUpdateDue() const override { return kNever; }

  private:
    static engine::ObjRef<QuitPop> _instance;
};
