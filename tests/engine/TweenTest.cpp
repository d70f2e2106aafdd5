/*
 * Starts tweens on objects in a headless engine, steps it by a counted number of frames and checks
 * the values reached and the callbacks run. A frame is 1/60 s, so the frame counts follow from the
 * durations: 0.1 s is 6 frames and 0.5 s is 30. Most checks of a halfway value use linear easing,
 * because the default easing is already past the middle by then. Completing, stopping, destroying
 * and deactivating are told apart by whether the end value is reached and the callback runs.
 */
#include <gtest/gtest.h>

#include "engine/EngineTestUtil.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widget.h"

using namespace engine;

TEST_F(EngineTest, PositionTweenIsLinearAfterItsDelayAndLandsExactly) {
    GameObject* go = GameObject::Create("t", Root());
    int done = 0;
    Tweens::MoveLocal(go, {60, -30, 0}, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f).OnComplete([&] {
        ++done;
    });
    Frames(14);  // inside the delay
    EXPECT_FLOAT_EQ(go->localPosition.x, 0);
    // The 15th frame uses up the delay of 0.25 s, so the next 15 are half of the 0.5 s move.
    Frames(1);
    Frames(15);  // half way
    EXPECT_NEAR(go->localPosition.x, 30, 1e-3);
    EXPECT_NEAR(go->localPosition.y, -15, 1e-3);
    Frames(15);
    // Compared exactly, not nearly: the last frame must give the target itself, without rounding
    // left over from the steps.
    EXPECT_EQ(go->localPosition, (Vec3{60, -30, 0}));
    EXPECT_EQ(done, 1);
    Frames(5);
    EXPECT_EQ(done, 1);
}

TEST_F(EngineTest, StartValueIsReadWhenTheDelayEnds) {
    GameObject* go = GameObject::Create("t", Root());
    Tweens::MoveLocal(go, {10, 0, 0}, 0.1f).SetEase(Ease::Linear).SetDelay(0.1f);
    Frames(2);
    // Moved during the delay: half way from -10 to 10 is 0, whereas a start read when the tween
    // was made would give 5.
    go->localPosition = {-10, 0, 0};
    Frames(4 + 3);  // the delay ends at frame 6, then half of the move
    EXPECT_NEAR(go->localPosition.x, 0, 1e-3);
}

TEST_F(EngineTest, RealtimeTweensIgnoreTheTimeScale) {
    GameObject* a = GameObject::Create("a", Root());
    GameObject* b = GameObject::Create("b", Root());
    Time::SetTimeScale(0);
    Tweens::Scale(a, {2, 2, 2}, 0.1f).SetRealtime();
    // Without SetRealtime a time scale of 0 gives the tween no time at all, so b keeps its first
    // scale.
    Tweens::Scale(b, {2, 2, 2}, 0.1f);
    Frames(6);
    EXPECT_EQ(a->localScale, (Vec3{2, 2, 2}));
    EXPECT_EQ(b->localScale, (Vec3{1, 1, 1}));
}

TEST_F(EngineTest, RotationTakesTheShortWayRound) {
    struct Case {
        float from, to, half;
    };
    // From 350 to 10 the turn is +20, so half way is 360, and from 170 to -170 it passes 180.
    // Angles on the way are not wrapped into one turn, but the end is the value asked for: 10, not
    // 370.
    for (Case c : {Case{350, 10, 360}, Case{10, 350, 0}, Case{0, -20, -10}, Case{170, -170, 180}}) {
        GameObject* go = GameObject::Create("r", Root());
        go->localEulerAngles.z = c.from;
        Tweens::Rotate(go, {0, 0, c.to}, 0.2f).SetEase(Ease::Linear);
        Frames(6);
        EXPECT_NEAR(go->localEulerAngles.z, c.half, 1e-3) << c.from << " -> " << c.to;
        Frames(6);
        EXPECT_FLOAT_EQ(go->localEulerAngles.z, c.to);
    }
}

TEST_F(EngineTest, DefaultEasingStartsFastAndEndsSlow) {
    EXPECT_FLOAT_EQ(Evaluate(Ease::Default, 0), 0);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Default, 1), 1);
    EXPECT_GT(Evaluate(Ease::Default, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.3f), 0.3f);
}

TEST_F(EngineTest, AlphaAndValueTweens) {
    GameObject* go = GameObject::Create("w", Root());
    auto* w = go->AddComponent<SpriteWidget>();
    // Starts outside the range 10 to 20, so a setter that never ran would show.
    float v = -1;
    Tweens::Alpha(w, 0, 1).SetEase(Ease::Linear).SetDelay(1);
    Tweens::Value(go, 10, 20, 1, [&](float x) { v = x; }).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_FLOAT_EQ(w->color.a, 1);
    EXPECT_NEAR(v, 15, 1e-3);
    Frames(60);
    // After 90 frames, 1.5 s, the fade is 0.5 s past its delay and half done, while the value
    // tween ended at 1 s.
    EXPECT_NEAR(w->color.a, 0.5f, 1e-3);
    EXPECT_FLOAT_EQ(v, 20);
}

TEST_F(EngineTest, CompleteAllJumpsToTheEndAndRunsCallbacksButNotOfTweensTheyStart) {
    GameObject* go = GameObject::Create("c", Root());
    GameObject* other = GameObject::Create("o", Root());
    std::vector<std::string> ends;
    Tweens::MoveLocal(go, {5, 5, 0}, 1).SetDelay(3).OnComplete([&] {
        ends.push_back("move");
        // Started from inside CompleteAll, this tween must be left running; otherwise a tween that
        // starts itself again from its callback would keep that call from ending.
        Tweens::Scale(go, {3, 3, 3}, 1).OnComplete([&] { ends.push_back("chained"); });
    });
    Tweens::MoveLocal(other, {9, 9, 0}, 1);
    Frames(1);
    Tweens::CompleteAll(go);
    EXPECT_EQ(go->localPosition, (Vec3{5, 5, 0}));
    EXPECT_EQ(ends, (std::vector<std::string>{"move"}));
    EXPECT_EQ(Engine::Current()->tweens().RunningCount(go), 1) << "the chained tween still runs";
    EXPECT_NE(other->localPosition, (Vec3{9, 9, 0})) << "other objects are not completed";
    Frames(61);
    EXPECT_EQ(ends, (std::vector<std::string>{"move", "chained"}));
}

TEST_F(EngineTest, StopAllEndsTweensWithoutCallbacks) {
    GameObject* a = GameObject::Create("a", Root());
    GameObject* b = GameObject::Create("b", Root());
    int calls = 0;
    Tweens::MoveLocal(a, {5, 0, 0}, 0.5f).OnComplete([&] { ++calls; });
    Tweens::MoveLocal(b, {5, 0, 0}, 0.5f).OnComplete([&] { ++calls; });
    Frames(3);
    Tweens::StopAll(a);
    Frames(60);
    // The one call is b's: a was stopped on its way and stays where it was, short of 5.
    EXPECT_EQ(calls, 1);
    EXPECT_LT(a->localPosition.x, 5);
    Tweens::MoveLocal(a, {9, 0, 0}, 0.5f).OnComplete([&] { ++calls; });
    Tweens::MoveLocal(b, {9, 0, 0}, 0.5f).OnComplete([&] { ++calls; });
    Frames(3);
    Tweens::StopAllGlobal();
    Frames(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(EngineTest, TweensEndSilentlyWithTheirObjectAndWaitWhileItIsInactive) {
    GameObject* go = GameObject::Create("a", Root());
    int calls = 0;
    Tweens::MoveLocal(go, {5, 0, 0}, 0.1f).OnComplete([&] { ++calls; });
    go->SetActive(false);
    // Five times the tween's length passes without any progress, so the full 6 frames are still
    // needed once the object is active again.
    Frames(30);
    EXPECT_EQ(go->localPosition.x, 0);
    go->SetActive(true);
    Frames(6);
    EXPECT_EQ(calls, 1);
    Tweens::MoveLocal(go, {9, 0, 0}, 0.1f).OnComplete([&] { ++calls; });
    GameObject::Destroy(go);
    Frames(30);
    EXPECT_EQ(calls, 1);
}
