/*
 * Drives the figure's flip-book with a countdown. Update starts a burst when the delay has run
 * out, and FrameComplete restarts the flip-book until the burst's count is used up. Initialize
 * must come first, as it creates the flip-book and its pictures.
 */
#include "screens/StepGirlEle.h"

#include "effects/FrameEle.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "shell/Res.h"

void StepGirlEle::Initialize(int depth) {
    spriteList = {Res::SpriteGet("GameOver", "girl_win_01"),
                  Res::SpriteGet("GameOver", "girl_win_02"),
                  Res::SpriteGet("GameOver", "girl_win_03")};
    winGirlFrameEle = gameObject()->AddComponent<FrameEle>();
    winGirlFrameEle->Initialize(depth, spriteList, /*loop=*/false, /*completeDestroy=*/false);
    engine::ObjRef<StepGirlEle> self(this);
    // The callback holds an object reference and checks it, so a flip-book that finishes after
    // this component is gone does nothing.
    winGirlFrameEle->FrameCompleteAction = [self] {
        if (auto* g = self.Get()) g->FrameComplete();
    };
    winGirlFrameEle->isComplete = true;
    twinkTimeDelay = twinkTimeDelayDefault = 3;
    twinkCount = engine::Random::Range(2, 4);
}

void StepGirlEle::Replay() {
    if (winGirlFrameEle) winGirlFrameEle->PlayStart(false);
}

void StepGirlEle::Update() {
    if (twinkTimeDelay > 0) {
        twinkTimeDelay -= engine::Time::deltaTime();
        return;
    }
    // The next delay starts together with the burst, not after its last run.
    twinkTimeDelay = twinkTimeDelayDefault = 3;
    twinkCount = engine::Random::Range(2, 4);
    Replay();
}

double StepGirlEle::SecondsUntilUpdateDue() const {
    return engine::Time::Until(twinkTimeDelay);
}

// Update plays the first run itself, so a count of 3 gives two replays here (3 to 2, 2 to 1) and
// stops at 0: three runs in all.
void StepGirlEle::FrameComplete() {
    --twinkCount;
    if (twinkCount > 0) Replay();
}
