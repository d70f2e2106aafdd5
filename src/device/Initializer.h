#pragma once
#include "engine/core/Object.h"

// The package's scene component; only one may exist.
class Initializer : public engine::Component {
  public:
    static Initializer* Instance() { return instance_; }
    engine::GameObject* WebViewMask = nullptr;

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline Initializer* instance_ = nullptr;
};
