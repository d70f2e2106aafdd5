#pragma once
// The landing nudge: for one frame the object shows at 1.01 times its resting scale, then
// exactly at it.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class ScaleSpecial : public engine::Component {
  public:
    int updateCount = 2;  // 2: idle
    engine::Vec3 localScale = engine::Vec3::One();

    void SetScaleToScale() { updateCount = 0; }
    void Update() override;
    double SecondsUntilUpdateDue() const override;
};
