#pragma once
// A stack of named back-key handlers. A handler returns true to let the key pass on to the
// next one below. Registering sets the time scale of the entry; no screen of the game
// registers one (pages and pop-ups handle the key themselves).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"

struct BackKeyDelegate {
    std::function<bool(const std::string&)> Func;
    std::string Key;
    bool IsPop = false;
    float TimeScale = 1;
};

class BackKeyManager : public engine::Component {
  public:
    static BackKeyManager* Init() { return init_.Get(); }

    bool BackKeyEnable = true;
    std::vector<BackKeyDelegate> Stack;
    int identity = 0;

    // Returns the key used, or "" (logged, nothing pushed) when the key is taken.
    std::string ReceiveDelegateArgsFunc(std::string key,
                                        std::function<bool(const std::string&)> func,
                                        bool ispop = false, float timeScale = 1.0f);
    void RescindDelegate(const std::string& key);
    void SetTimeScale();

    void Awake() override;
    void Update() override;
    // It acts on keys, touches and a new screen size, which wake a still window.
    double SecondsUntilUpdateDue() const override { return kNever; }

  private:
    static engine::ObjRef<BackKeyManager> init_;
};
