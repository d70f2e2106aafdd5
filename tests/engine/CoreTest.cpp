/*
 * Drives an engine frame by frame and checks in which frame, and in what order, things happen to
 * its objects, components, sequences and tweens; two plain tests at the end of the groups cover
 * seeding and log excerpts. Components and callbacks append short entries to the fixture's trace,
 * and a test steps frames of 1/60 s and compares the trace with the order it expects. A sequence
 * runs at once up to its first wait when it is started, so a SeqOwner needs its trace pointer set
 * before that. Destroying is deferred to the end of a frame, so tests that clean up step one more
 * frame afterwards.
 */
#include <gtest/gtest.h>

#include "engine/EngineTestUtil.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

using namespace engine;

namespace {

// Sequences for the tests to start. The trace is borrowed from the fixture and stays null until
// the test sets it, and the sequences write through it without a check.
class SeqOwner : public Component {
  public:
    std::vector<std::string>* trace = nullptr;
    // Passes through both clocks in turn. The frame number in each entry lets a test work out how
    // many frames a wait took, not merely that it ended.
    Sequence Steps(double scaled, double real) {
        trace->push_back("seq:begin");
        co_await Wait(scaled);
        trace->push_back("seq:scaled@" + std::to_string(Time::frameCount()));
        co_await WaitRealtime(real);
        trace->push_back("seq:real@" + std::to_string(Time::frameCount()));
    }
    Sequence OneWait(double s) {
        co_await Wait(s);
        trace->push_back("seq:done");
    }
    // Waits on either clock, notes its name, then starts a tween that notes its end.
    Sequence Timed(std::string name, double s, bool realtime, float tweenTime) {
        // The name is taken by value because it is read after the wait, when the caller's argument
        // may be gone; the tween's callback copies it once more for the same reason, as it runs
        // after this sequence has finished.
        if (realtime)
            co_await WaitRealtime(s);
        else
            co_await Wait(s);
        trace->push_back(name);
        // A negative time means no tween at all, while 0 would still start one.
        if (tweenTime >= 0)
            Tweens::Value(gameObject(), 0, 1, tweenTime, nullptr).OnComplete([this, name] {
                trace->push_back(name + "+tween");
            });
    }
    // Notes the frame its wait starts in and the frame it ends in.
    Sequence Marked(double s, std::uint64_t* start, std::uint64_t* end) {
        *start = Time::frameCount();
        co_await Wait(s);
        *end = Time::frameCount();
    }
    // The same, its wait started inside the sequence phase of a frame.
    Sequence MarkedInside(double s, std::uint64_t* start, std::uint64_t* end) {
        // Resuming from this puts the rest of the body in the sequence phase, so the wait below
        // starts there and not in the caller's phase.
        co_await NextFrame();
        *start = Time::frameCount();
        co_await Wait(s);
        *end = Time::frameCount();
    }
    // Has no end: as soon as one wait is over the next is pending. This gives a fast-forward
    // something it can never finish.
    Sequence Forever() {
        for (;;) {
            co_await Wait(0.5);
            trace->push_back("tick");
        }
    }
};

}  // namespace

TEST_F(EngineTest, FrameRunsInputStartUpdateSequencesTweensDestroysInOrder) {
    GameObject* go = GameObject::Create("probe", Root());
    go->AddComponent<Probe>(&trace);
    // Awake runs inside AddComponent, before any frame; start waits for the next frame.
    EXPECT_EQ(trace, (std::vector<std::string>{"p:awake"}));
    Frames(1);  // start + first update
    trace.clear();

    auto* owner = go->AddComponent<SeqOwner>();
    owner->trace = &trace;
    // One frame's length, so the wait is due in the very frame that is stepped below.
    owner->StartSequence(owner->OneWait(1.0 / 60.0));
    // The tween would last 30 frames, but its first call destroys its object. The entry
    // "p:destroy" still comes last in that frame, which shows that the destroy waits for the end
    // of the frame even when asked for in the tween phase.
    Tweens::Value(go, 0, 1, 0.5f, [&](float) {
        trace.push_back("tween");
        GameObject::Destroy(go);
    });
    // Only queued here: the probe hears of it when the next frame begins, which is why "p:pause"
    // follows the clear above.
    eng().QueueApplicationPause(true);
    Frames(1);
    // The pause notice comes first, then Update; the new SeqOwner starts only next frame;
    // the sequence resumes after Update, the tween after it, the destroy at the end.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"p:pause", "p:update", "seq:done", "tween", "p:destroy"}));
}

TEST_F(EngineTest, ComponentAddedDuringAFrameStartsOnTheNextOne) {
    GameObject* go = GameObject::Create("a", Root());
    auto* a = go->AddComponent<Probe>(&trace, "a");
    bool added = false;
    a->onUpdate = [&] {
        // The callback runs in both frames; without the flag the second one would add another "b".
        if (!added) {
            added = true;
            go->AddComponent<Probe>(&trace, "b");
        }
    };
    Frames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"a:awake", "a:start", "a:update", "b:awake",
                                               "b:start", "a:update", "b:update"}));
}

TEST_F(EngineTest, InactiveObjectsGetNoUpdateAndStartWaitsForActivation) {
    GameObject* parent = GameObject::Create("parent", Root());
    GameObject* child = GameObject::Create("child", parent);
    child->AddComponent<Probe>(&trace);
    // The child itself stays active. Being under an inactive parent is enough to hold back its
    // start and updates, and the start is delayed rather than lost.
    parent->SetActive(false);
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"p:awake"}));
    parent->SetActive(true);
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"p:awake", "p:start", "p:update"}));
}

TEST_F(EngineTest, StartAndUpdateFollowEveryChangeOfTheTreeBetweenFrames) {
    GameObject* hidden = GameObject::Create("hidden", Root());
    hidden->SetActive(false);
    GameObject* go = GameObject::Create("go", Root());
    auto* probe = go->AddComponent<Probe>(&trace);
    // Disabling comes after awake but before the first frame, so the start is still owed when the
    // component is enabled again.
    probe->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(trace, (std::vector<std::string>{"p:awake"})) << "a disabled component waits";
    probe->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"p:awake", "p:start", "p:update"}));
    trace.clear();
    // Reparenting alone must stop the updates, although neither the object nor the component was
    // switched off.
    go->SetParent(hidden);
    Frames(2);
    EXPECT_TRUE(trace.empty()) << "moved under a hidden object";
    hidden->SetActive(true);
    Frames(1);
    // No second "p:start": a component starts once, and coming back from under a hidden object
    // only resumes its updates.
    EXPECT_EQ(trace, (std::vector<std::string>{"p:update"}));
}

TEST_F(EngineTest, TimeScaleScalesDeltaTimeButNotRealTime) {
    // Over 60 frames of 1/60 s real time gains 1 s and game time 60 * 0.5 / 60 = 0.5 s. The frame
    // count does not depend on the scale.
    Time::SetTimeScale(0.5f);
    Frames(60);
    EXPECT_NEAR(Time::deltaTime(), 0.5f / 60, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.f / 60, 1e-6);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 1.0, 1e-6);
    EXPECT_NEAR(Time::time(), 0.5, 1e-6);
    EXPECT_EQ(Time::frameCount(), 60u);
}

TEST_F(EngineTest, WaitsResumeInTheFirstFrameTheirTimeHasPassed) {
    struct Case {
        double seconds;
        std::uint64_t framesLater;
    };
    // 0.07 s is 4.2 frames: the fifth frame. A wait never ends in its own frame.
    for (Case c : {Case{1.0 / 60, 1}, Case{0.1, 6}, Case{0.07, 5}, Case{0.0, 1}, Case{0.2, 12}}) {
        trace.clear();
        GameObject* go = GameObject::Create("w", Root());
        auto* owner = go->AddComponent<SeqOwner>();
        owner->trace = &trace;
        const std::uint64_t start = Time::frameCount();
        // The second wait is given 0 s because only the entry of the first one, trace[1], is
        // compared.
        owner->StartSequence(owner->Steps(c.seconds, 0));
        EXPECT_EQ(trace.front(), "seq:begin") << "runs at once up to its first wait";
        // More than the longest case, 12 frames, so a wait that ends late fails the comparison
        // with its frame number instead of missing from the trace.
        Frames(20);
        ASSERT_GE(trace.size(), 2u);
        EXPECT_EQ(trace[1], "seq:scaled@" + std::to_string(start + c.framesLater)) << c.seconds;
        GameObject::Destroy(go);
        Frames(1);
    }
}

// A wait counts from the frame after the one it starts in, whichever phase of that frame
// starts it: before the sequences (an Update), in them, after them (a tween's end) or
// between frames.
// A frame that took long (the app stalled, the device slept) moves the game on by a tenth
// of a second at most: nothing jumps to its end, and the clock does not count the stall.
TEST_F(EngineTest, AStalledFrameCountsForATenthOfASecondAtMost) {
    const double time = Time::time(), real = Time::realtimeSinceStartup();
    // Two seconds are cut to 0.1 s on both clocks, the real-time one included, so real-time waits
    // do not leap over a stall either.
    eng().Step(2.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
    EXPECT_NEAR(Time::time() - time, 0.1, 1e-9);
    EXPECT_NEAR(Time::realtimeSinceStartup() - real, 0.1, 1e-9);
    // A negative step counts as 0, so game time cannot go back.
    eng().Step(-1.0);
    EXPECT_EQ(Time::deltaTime(), 0.f) << "a clock that ran backwards moves nothing";
}

TEST_F(EngineTest, AWaitStartedInAnyPhaseOfAFrameEndsAsManyFramesLater) {
    enum class From { BetweenFrames, Update, Sequence, TweenEnd };
    struct Case {
        double seconds;
        std::uint64_t framesLater;
    };
    // Every phase is paired with every length, and the distance from start to end must be the same
    // in all four phases. A wait of 0.1 s takes 6 frames whether it began before, in or after the
    // frame's sequence phase.
    for (const From from : {From::BetweenFrames, From::Update, From::Sequence, From::TweenEnd}) {
        for (const Case c : {Case{1.0 / 60, 1}, Case{0.1, 6}, Case{0.0, 1}}) {
            GameObject* go = GameObject::Create("w", Root());
            auto* owner = go->AddComponent<SeqOwner>();
            owner->trace = &trace;
            auto* probe = go->AddComponent<Probe>(&trace, "p", false);
            // Gets the components' start out of the way first; it also makes the frame count at
            // least 1, so that 0 can mean "never started" below.
            Frames(1);
            std::uint64_t start = 0, end = 0;
            switch (from) {
                case From::BetweenFrames:
                    owner->StartSequence(owner->Marked(c.seconds, &start, &end));
                    break;
                case From::Update:
                    // The locals are captured by reference, which holds because the callbacks run
                    // in the frames stepped within this same pass of the loop.
                    probe->onUpdate = [&, owner, probe] {
                        owner->StartSequence(owner->Marked(c.seconds, &start, &end));
                        // One start is enough: later updates would start further waits and
                        // overwrite both frame numbers.
                        probe->onUpdate = nullptr;
                    };
                    break;
                case From::Sequence:
                    owner->StartSequence(owner->MarkedInside(c.seconds, &start, &end));
                    break;
                case From::TweenEnd:
                    // Three frames long, so its end comes in a tween phase, after that frame's
                    // sequences have already run.
                    Tweens::Value(go, 0, 1, 0.05f, nullptr).OnComplete([&, owner] {
                        owner->StartSequence(owner->Marked(c.seconds, &start, &end));
                    });
                    break;
            }
            // Enough for the longest path, 3 frames of tween and then 6 of waiting.
            Frames(12);
            ASSERT_NE(start, 0u);
            EXPECT_EQ(end, start + c.framesLater)
                << "started in phase " << static_cast<int>(from) << ", " << c.seconds << " s";
            GameObject::Destroy(go);
            Frames(1);
        }
    }
}

TEST_F(EngineTest, ScaledWaitsStopWithTimeScaleZeroRealtimeWaitsDoNot) {
    GameObject* go = GameObject::Create("w", Root());
    auto* owner = go->AddComponent<SeqOwner>();
    owner->trace = &trace;
    // The zero wait ends in the first frame, so the real-time wait is already running when the
    // scale drops to 0. Its 0.1 s need 6 frames, and the 7 stepped below leave one to spare.
    owner->StartSequence(owner->Steps(0, 0.1));  // frame-long scaled wait first
    Frames(1);
    Time::SetTimeScale(0);
    Frames(7);
    ASSERT_EQ(trace.size(), 3u) << "the real-time wait ran although the scale is 0";
    auto* other = go->AddComponent<SeqOwner>();
    other->trace = &trace;
    // This sequence writes nothing until its wait is over, so the trace stays at 3 entries for as
    // long as the wait is held.
    other->StartSequence(other->OneWait(0.1));
    Frames(30);
    EXPECT_EQ(trace.size(), 3u) << "a scaled wait must not end while time is stopped";
    Time::SetTimeScale(1);
    // Just the 6 frames that 0.1 s takes: the 30 frames at scale 0 have counted for nothing.
    Frames(6);
    EXPECT_EQ(trace.back(), "seq:done");
}

TEST_F(EngineTest, SequencesAreHeldWhileInactiveAndDroppedWithTheirObject) {
    GameObject* go = GameObject::Create("w", Root());
    auto* owner = go->AddComponent<SeqOwner>();
    owner->trace = &trace;
    // Six frames in all: 3 pass before the object is switched off, the 60 inactive ones do not
    // count, 2 more make 5, and the last one ends it.
    owner->StartSequence(owner->OneWait(0.1));
    Frames(3);
    go->SetActive(false);
    Frames(60);
    EXPECT_TRUE(trace.empty());
    go->SetActive(true);
    Frames(2);
    EXPECT_TRUE(trace.empty()) << "the held wait keeps its remaining time";
    Frames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"seq:done"}));

    trace.clear();
    // Would end after 3 frames, but the object goes at the end of the first, and the sequence must
    // go with it without being resumed.
    owner->StartSequence(owner->OneWait(0.05));
    GameObject::Destroy(go);
    Frames(10);
    EXPECT_TRUE(trace.empty());
}

TEST_F(EngineTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("gone", Root());
    GameObject::Create("child", go)->AddComponent<Probe>(&trace, "c");
    // Turns false once the object is gone, where the raw pointer would dangle; go must not be used
    // after the second frame.
    ObjRef<GameObject> ref(go);
    Frames(1);
    // Between frames this only marks the object. It can still be found and referred to until the
    // next frame ends, but its child gets no update in that frame.
    GameObject::Destroy(go);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(go->IsPendingDestroy());
    EXPECT_EQ(Root()->Find("gone"), go);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(Root()->Find("gone"), nullptr);
    EXPECT_EQ(trace.back(), "c:destroy");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "c:update"), 1) << "no update once pending";
}

TEST_F(EngineTest, FindWalksNamePathsAndSetParentMovesOwnership) {
    GameObject* a = GameObject::Create("a", Root());
    GameObject* b = GameObject::Create("b", a);
    GameObject* c = GameObject::Create("c", b);
    EXPECT_EQ(Root()->Find("a/b/c"), c);
    EXPECT_EQ(Root()->Find("a/x"), nullptr);
    // The old parent must lose the child as the new one gains it, hence the count of 0 for b.
    c->SetParent(a);
    EXPECT_EQ(Root()->Find("a/c"), c);
    EXPECT_EQ(b->childCount(), 0u);
    a->SetParent(c);  // refused: a cycle
    EXPECT_EQ(a->parent(), Root());
    // An index past the last child gives null rather than an error.
    EXPECT_EQ(a->GetChild(7), nullptr);
}

TEST_F(EngineTest, WorldPositionComposesParentTransforms) {
    GameObject* a = GameObject::Create("a", Root());
    a->localPosition = {100, 50, 0};
    // The parent's scale applies to the child's offset before the parent's position is added: 100
    // + 2 * 10 = 120 and 50 + 2 * -5 = 40.
    a->localScale = {2, 2, 1};
    GameObject* b = GameObject::Create("b", a);
    b->localPosition = {10, -5, 0};
    const Vec3 w = b->WorldPosition();
    EXPECT_FLOAT_EQ(w.x, 120);
    EXPECT_FLOAT_EQ(w.y, 40);
}

TEST_F(EngineTest, RandomIntRangesExcludeTheTopFloatRangesStayWithinEitherOrder) {
    bool sawLow = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        // The bounds are given high first on purpose: the float form accepts either order and may
        // return both ends, unlike the integer form, which leaves out its upper bound.
        const float f = Random::Range(2.f, -1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 2.f);
    }
    EXPECT_TRUE(sawLow);
    // An empty integer range gives its lower bound, although that is also the excluded top.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_FLOAT_EQ(Random::Range(0.25f, 0.25f), 0.25f);
}

TEST(EngineSeed, SameSeedGivesTheSameNumbers) {
    std::vector<int> first, second;
    for (auto* out : {&first, &second}) {
        // Each pass builds a new app with seed 42 and destroys it at the end, so the second list
        // starts from a fresh seeding instead of carrying on from the first.
        HeadlessApp app(HeadlessApp::Options::Bare(42));
        for (int i = 0; i < 20; ++i)
            out->push_back(Random::Range(0, 1000));
    }
    EXPECT_EQ(first, second);
}

TEST(Log, ExcerptEscapesControlCharactersAndCutsLongText) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::string longText(250, 'a');
    // The text with a zero byte is given its length, 14, because a plain literal would end at that
    // byte. Bytes that form no valid UTF-8 are written out as hex one by one, and a backslash is
    // doubled so that it cannot be mistaken for an escape.
    for (const Case& c : {
             Case{"plain text", "plain text"},
             Case{"a\nb\r\tc\\d", "a\\nb\\r\\tc\\\\d"},
             Case{std::string("nul\0bell\a del\x7f", 14), "nul\\x00bell\\x07 del\\x7f"},
             Case{"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},  // UTF-8 kept
             Case{"bad \xff\xc3(", "bad \\xff\\xc3("},                      // not UTF-8
             Case{"c1 \xc2\x85", "c1 \\xc2\\x85"},                          // a C1 control
             Case{longText, std::string(200, 'a') + "... (250 bytes)"},
             Case{std::string(199, 'a') + "\xc3\xa9\xc3\xa9",
                  std::string(199, 'a') + "\xc3\xa9... (203 bytes)"},
         }) {
        EXPECT_EQ(Log::Excerpt(c.text), c.expected);
    }
}

TEST_F(EngineTest, FastForwardEndsWhatIsPendingUnderARootInTheOrderItWouldHaveEnded) {
    GameObject* table = GameObject::Create("table", Root());
    GameObject* card = GameObject::Create("card", table);
    GameObject* elsewhere = GameObject::Create("elsewhere", Root());
    auto* a = table->AddComponent<SeqOwner>();
    auto* b = card->AddComponent<SeqOwner>();
    auto* c = elsewhere->AddComponent<SeqOwner>();
    for (SeqOwner* o : {a, b, c})
        o->trace = &trace;
    // The ends are due at 0.1, 0.4, 0.5, 0.65 and 0.7 s under the table, and they were started in
    // another order, so the trace shows that due time decides. The tween of 0.4 s does not exist
    // yet when the fast-forward begins; it is started by "b0.1" on the way and still takes its
    // place.
    a->StartSequence(a->Timed("a0.7", 0.7, false, -1));
    b->StartSequence(b->Timed("b0.1", 0.1, true, 0.3f));  // its tween ends at 0.4
    b->StartSequence(b->Timed("b0.5", 0.5, false, -1));
    c->StartSequence(c->Timed("c0.2", 0.2, false, -1));
    float moved = 0;
    // Due at 0.05 + 0.6 = 0.65 s: the delay counts towards the end.
    Tweens::Value(card, 0, 1, 0.6f, [&](float v) { moved = v; }).SetDelay(0.05f).OnComplete([&] {
        trace.push_back("delayed tween");
    });
    Frames(3);               // 0.05 s: a fast-forward starts from what is left
    Time::SetTimeScale(0);   // a stopped clock does not hold a fast-forward
    card->SetActive(false);  // nor does a held object
    const double time = Time::time();
    EXPECT_TRUE(eng().FastForward(table));
    EXPECT_EQ(trace,
              (std::vector<std::string>{"b0.1", "b0.1+tween", "b0.5", "delayed tween", "a0.7"}));
    EXPECT_FLOAT_EQ(moved, 1);
    EXPECT_EQ(Time::time(), time) << "the clocks do not move";
    Time::SetTimeScale(1);
    card->SetActive(true);
    trace.clear();
    // The wait outside the root had 0.15 s left, 9 frames. Nothing else may show up in these 30,
    // since a second run of something already fast-forwarded would add its entry here.
    Frames(30);
    EXPECT_EQ(trace, (std::vector<std::string>{"c0.2"})) << "outside the root it runs on time";
}

// Ends due at the same moment come as in a frame: sequences before tweens, each kind in
// the order it was started, whichever kind was started first.
TEST_F(EngineTest, AtATieSequencesEndBeforeTweensInAFrameAndInAFastForward) {
    for (const bool fastForward : {false, true}) {
        trace.clear();
        GameObject* go = GameObject::Create("tie", Root());
        auto* a = go->AddComponent<SeqOwner>();
        a->trace = &trace;
        // Started alternately with the waits, so neither kind could come first merely by having
        // been started first.
        auto tween = [&](const char* name) {
            Tweens::Value(go, 0, 1, 0.25f, nullptr).OnComplete([this, name] {
                trace.push_back(name);
            });
        };
        tween("tween A");
        a->StartSequence(a->Timed("wait S", 0.25, false, -1));
        tween("tween B");
        // On the real-time clock, which at a scale of 1 keeps pace with the scaled one, so both
        // waits are due at the same moment, after 15 frames.
        a->StartSequence(a->Timed("wait T", 0.25, true, -1));
        if (fastForward)
            EXPECT_TRUE(eng().FastForward(go));
        else
            Frames(20);
        EXPECT_EQ(trace, (std::vector<std::string>{"wait S", "wait T", "tween A", "tween B"}))
            << (fastForward ? "fast-forward" : "frames");
        GameObject::Destroy(go);
        Frames(1);
    }
}

TEST_F(EngineTest, FastForwardGivesUpOnWhatNeverEnds) {
    GameObject* go = GameObject::Create("loop", Root());
    auto* o = go->AddComponent<SeqOwner>();
    o->trace = &trace;
    o->StartSequence(o->Forever());
    // The second argument limits how many ends are played. Each tick leaves a new wait pending, so
    // after 5 ticks the call stops and returns false.
    EXPECT_FALSE(eng().FastForward(go, 5));
    EXPECT_EQ(trace.size(), 5u);
    EXPECT_FALSE(app().LogLines().empty());
}
