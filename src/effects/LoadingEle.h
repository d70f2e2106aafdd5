#pragma once
// A loading icon that spins clockwise, one turn a second, while IsLoading is set.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class LoadingEle : public engine::Component {
  public:
    engine::GameObject* loadingGo = nullptr;

    // The icon "loadingGo"/"UISprite" at `pos`, shown and still.
    void Initialize(engine::Vec2 pos);
    bool IsLoading() const { return _isLoading; }
    // Shows and spins the icon, or hides it.
    void SetIsLoading(bool value);
    void Update() override;
    double SecondsUntilUpdateDue() const override;

  private:
    bool _isLoading = false;
};
