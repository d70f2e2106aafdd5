#pragma once
// A pulse: while enabled, the object's width and height swing between MinScale and
// MaxScale at ScaleSpeed per second (used on the stock card a hint points at).
#include "engine/core/Object.h"

class ScaleEff : public engine::Component {
  public:
    int state = 1;  // 1 growing, -1 shrinking
    float delay = 0;
    float MaxScale = 1.05f;
    float MinScale = 0.9f;
    float ScaleSpeed = 0.2f;

    void Init(float maxScale, float minScale, float speedScale, bool enable);
    void Update() override;
    double SecondsUntilUpdateDue() const override;
};
