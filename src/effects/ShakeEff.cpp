#include "effects/ShakeEff.h"

#include "data/PlayOptions.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

void ShakeEff::Update() {
    if (delay > 0) {
        delay -= engine::Time::deltaTime();
        return;
    }
    engine::GameObject* go = gameObject();
    if (state == -1) {
        state = 0;
        // Equal bounds are taken as "not configured": the fixed 3 s wait.
        delay = 3;
        if (DelayMin != DelayMax) delay = engine::Random::Range(DelayMin, DelayMax);
        return;
    }
    // Without motion the waits run on (and draw their random numbers) but nothing moves.
    if (state == 0 && !PlayOptions::ReducedMotion()) {
        go->localScale = {ScaleIntial, ScaleIntial, ScaleIntial};
        if (IsRotate) {
            engine::Tweens::Rotate(go, {0, 0, -20}, 0.2f);
            engine::Tweens::Rotate(go, {0, 0, 0}, 0.2f).SetDelay(0.2f);
        }
    }
    state = -1;
    delay = 0;
}

double ShakeEff::SecondsUntilUpdateDue() const {
    return engine::Time::Until(delay);
}
