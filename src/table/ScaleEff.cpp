/*
 * Each update first spends any remaining delay, and the update that uses it up still leaves the
 * scale alone. The size then moves by ScaleSpeed times the frame time.
 */
#include "table/ScaleEff.h"

#include "engine/core/Time.h"

void ScaleEff::Init(float maxScale, float minScale, float speedScale, bool enable) {
    MaxScale = maxScale;
    MinScale = minScale;
    ScaleSpeed = speedScale;
    SetEnabled(enable);
}

void ScaleEff::Update() {
    const float dt = engine::Time::deltaTime();
    if (delay > 0) {
        delay -= dt;
        return;
    }
    engine::Vec3& s = gameObject()->localScale;
    if (state == 1) {
        // An update that finds the limit reached just turns the direction round.
        if (s.x < MaxScale)
            s = {s.x + ScaleSpeed * dt, s.y + ScaleSpeed * dt, 0};
        else
            state = -1;
    } else {
        if (s.x > MinScale)
            s = {s.x - ScaleSpeed * dt, s.y - ScaleSpeed * dt, 0};
        else
            state = 1;
    }
}

double ScaleEff::SecondsUntilUpdateDue() const {
    return engine::Time::Until(delay);
}
