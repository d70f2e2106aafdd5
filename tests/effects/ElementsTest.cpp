// The small animated elements.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "effects/AnchorsHelper.h"
#include "effects/FpsShow.h"
#include "effects/FrameEle.h"
#include "effects/LoadingEle.h"
#include "effects/NumberEle.h"
#include "effects/ShakeEff.h"
#include "effects/UpDownEff.h"
#include "effects/UpEle.h"
#include "shell/Extension.h"
#include "shell/Res.h"
#include "support/HeadlessApp.h"

using engine::GameObject;

namespace {

// Drives small animated components frame by frame in a headless app and reads back what a player
// would see. A test hangs a component on a new object under the UI root, advances the app with
// RunFrames or RunSeconds, then checks transform, text or whether the object still exists. Times
// are worked out from frame counts at 60 frames a second. Where a component destroys its own
// object, an ObjRef is taken first, because a plain pointer could not be tested afterwards.
class ElementsTest : public ::testing::Test {
  protected:
    // The default name matters: paths such as Ele/loadingGo/UISprite and Ele/FpsLabel start with
    // it.
    GameObject* Go(const char* name = "Ele") { return Extension::AddGo(app.uiRoot(), name); }
    // Seconds until `go`'s scale is next set back to 1, or -1 within `limit`.
    double UntilScaleReset(GameObject* go, double limit) {
        // 0.8 serves as a marker: the first later frame that reads exactly 1 is the reset. Frame
        // 270, for example, gives 270 / 60 = 4.5 seconds.
        go->localScale = {0.8f, 0.8f, 0.8f};
        for (int f = 1; f <= static_cast<int>(limit * 60); ++f) {
            app.RunFrames(1);
            if (go->localScale.x == 1) return f / 60.0;
        }
        return -1;
    }
    HeadlessApp app{HeadlessApp::Options::Bare()};
};

TEST_F(ElementsTest, ShakeEffWaitsFourToSixSecondsThenRocksAndRestoresScale) {
    GameObject* go = Go();
    go->AddComponent<ShakeEff>();
    const double first = UntilScaleReset(go, 8);
    EXPECT_GE(first, 4.0);
    EXPECT_LE(first, 6.1);
    float deepest = 0;
    for (int f = 0; f < 27; ++f) {
        app.RunFrames(1);
        deepest = std::min(deepest, go->localEulerAngles.z);
    }
    EXPECT_NEAR(deepest, -20, 0.01) << "rocked to -20 degrees";
    EXPECT_NEAR(go->localEulerAngles.z, 0, 0.01) << "and back";
    // The 27 frames already run belong to this wait as well, so their 0.45 s is added: a reset
    // found after 4.2 s more counts as 4.65 s.
    const double second = UntilScaleReset(go, 8) + 0.45;
    EXPECT_GE(second, 4.0);
    EXPECT_LE(second, 6.1);
}

TEST_F(ElementsTest, ShakeEffWithEqualBoundsWaitsThreeSeconds) {
    GameObject* go = Go();
    auto* s = go->AddComponent<ShakeEff>();
    // Equal bounds do not give a 10 second wait; about 3 seconds is expected instead. The search
    // limit of 12 lies above 10, so a real 10 second wait would be measured and not come back as
    // -1.
    s->DelayMin = s->DelayMax = 10;
    s->IsRotate = false;
    for (int i = 0; i < 3; ++i) {
        const double t = UntilScaleReset(go, 12);
        EXPECT_NEAR(t, 3.03, 0.05) << i;
        EXPECT_FLOAT_EQ(go->localEulerAngles.z, 0);
    }
}

// What FrameEle did over time: the picture numbers from 1, with repeats in a row recorded once,
// and how often each callback ran.
struct FrameLog {
    std::vector<int> shown;
    int completes = 0, wraps = 0;
};

TEST_F(ElementsTest, FrameEleOnceShowsEachPictureThenRestsOnTheFirst) {
    const std::vector<const engine::SpriteAsset*> sprites = {
        Res::SpriteGet("GameOver", "girl_win_01"), Res::SpriteGet("GameOver", "girl_win_02"),
        Res::SpriteGet("GameOver", "girl_win_03")};
    GameObject* go = Go();
    auto* f = go->AddComponent<FrameEle>();
    f->Initialize(5, sprites, false);
    FrameLog log;
    f->CompleteAction = [&log] { ++log.completes; };
    f->FrameCompleteAction = [&log] { ++log.wraps; };
    EXPECT_EQ(f->uiSprite->spriteName(), "girl_win_01");
    EXPECT_EQ(f->uiSprite->depth, 5);
    for (int frame = 0; frame < 60; ++frame) {
        app.RunFrames(1);
        // A sprite outside the list makes find return end, which gives number 4 here and fails the
        // comparison with 1, 2, 3, 1.
        const int i =
            static_cast<int>(std::find(sprites.begin(), sprites.end(), f->uiSprite->sprite) -
                             sprites.begin()) +
            1;
        if (log.shown.empty() || log.shown.back() != i) log.shown.push_back(i);
    }
    EXPECT_EQ(log.shown, (std::vector<int>{1, 2, 3, 1}));
    EXPECT_EQ(log.completes, 1);
    EXPECT_EQ(log.wraps, 1);
    EXPECT_TRUE(f->isComplete);

    f->PlayStart(true);
    // The counters carry on from the first play: the one completion is the old one, and six wraps
    // in total mean at least five new ones in this second.
    app.RunSeconds(1);
    EXPECT_EQ(log.completes, 1) << "a loop never completes";
    EXPECT_GE(log.wraps, 6) << "but wraps every four pictures' time";
}

TEST_F(ElementsTest, FrameEleCanRemoveItselfWhenDone) {
    GameObject* go = Go();
    auto* f = go->AddComponent<FrameEle>();
    f->Initialize(
        1, {Res::SpriteGet("GameOver", "girl_win_01"), Res::SpriteGet("GameOver", "girl_win_02")},
        false, true);
    engine::ObjRef<GameObject> ref(go);
    app.RunSeconds(0.5);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(ElementsTest, FrameEleWithoutPicturesIsLoggedAndStill) {
    app.ClearLog();
    auto* f = Go()->AddComponent<FrameEle>();
    f->Initialize(1, {});
    app.RunFrames(5);
    EXPECT_EQ(app.LogLines().size(), 1u);
    EXPECT_EQ(f->index, 0);
}

TEST_F(ElementsTest, UpDownEffTravelsBetweenItsBoundsAndPausesAtEachTurn) {
    struct Case {
        int direction;
        bool upFirst;
    };
    for (const Case c : {Case{1, true}, Case{-1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.direction);
        GameObject* go = Go();
        go->AddComponent<UpDownEff>()->Intial({0, 0}, 100, 100, 0, c.direction);
        app.RunFrames(1);
        EXPECT_EQ(go->localPosition.y > 0, c.upFirst);
        float lo = 0, hi = 0;
        int still = 0;
        float last = go->localPosition.y;
        for (int f = 0; f < 600; ++f) {
            app.RunFrames(1);
            const float y = go->localPosition.y;
            lo = std::min(lo, y);
            hi = std::max(hi, y);
            // Exact equality is meant: a frame counts as still only when y did not change at all.
            // Four to six such frames in 600 mean four to six turns in 10 seconds.
            if (y == last) ++still;
            last = y;
            EXPECT_FLOAT_EQ(go->localPosition.x, 0);
        }
        EXPECT_NEAR(hi, 100, 2);
        EXPECT_NEAR(lo, -100, 2);
        EXPECT_GE(still, 4) << "one still frame at each turn";
        EXPECT_LE(still, 6);
        GameObject::Destroy(go);
    }
}

TEST_F(ElementsTest, LoadingEleSpinsOnlyWhileLoading) {
    GameObject* go = Go();
    auto* l = go->AddComponent<LoadingEle>();
    l->Initialize({12, -8});
    EXPECT_EQ(app.Find("Ele/loadingGo/UISprite")->localPosition, (engine::Vec3{12, -8, 0}));
    EXPECT_EQ(app.Get<engine::SpriteWidget>("Ele/loadingGo/UISprite")->depth, 120);
    app.RunSeconds(0.5);
    EXPECT_TRUE(l->loadingGo->activeSelf());
    EXPECT_FLOAT_EQ(l->loadingGo->localEulerAngles.z, 0);
    l->SetIsLoading(true);
    app.RunSeconds(0.5);
    // Half a second is 30 frames, so -180 degrees means -6 a frame. The tolerance of 0.5 is
    // therefore too small to hide a single missing or extra frame.
    EXPECT_NEAR(l->loadingGo->localEulerAngles.z, -180, 0.5);
    l->SetIsLoading(false);
    EXPECT_FALSE(l->loadingGo->activeSelf());
    EXPECT_FALSE(l->IsLoading());
}

TEST_F(ElementsTest, NumberEleCountsInBigStepsThenOneByOne) {
    auto* n = Go()->AddComponent<NumberEle>();
    n->Initialize();
    EXPECT_EQ(n->numberLabel->text(), "0");
    EXPECT_TRUE(n->numberLabel->bold());
    n->tarNumber = 3;
    std::vector<std::pair<int, int>> steps;  // (frame, value)
    for (int f = 1; f <= 60; ++f) {
        app.RunFrames(1);
        // Only changes are stored, each with its frame. The first frame is stored whatever its
        // value, so steps[0] shows whether the count moved at once.
        if (steps.empty() || steps.back().second != n->curNumber)
            steps.push_back({f, n->curNumber});
    }
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0], (std::pair<int, int>{1, 1})) << "the first unit at once";
    EXPECT_EQ(steps[1].second, 2);
    // 0.16 s apart, rounded up to whole frames.
    EXPECT_NEAR((steps[1].first - steps[0].first) / 60.0, 0.17, 0.02);
    EXPECT_NEAR((steps[2].first - steps[1].first) / 60.0, 0.17, 0.02);
    EXPECT_EQ(n->numberLabel->text(), "3");

    n->FrontString = "x";
    n->SetNumber(0);
    EXPECT_EQ(n->numberLabel->text(), "x0") << "set at once";
    n->tarNumber = 100;
    std::vector<int> values;
    for (int f = 0; f < 200 && n->curNumber != 100; ++f) {
        app.RunFrames(1);
        if (n->curNumber != 0 && (values.empty() || values.back() != n->curNumber))
            values.push_back(n->curNumber);
    }
    // The values fit a step of a fifth of the remaining distance, rounded down: 100 / 5 = 20, 80 /
    // 5 = 16, 64 / 5 = 12, 52 / 5 = 10. Taking four values needs the loop above to have recorded
    // that many.
    const std::vector<int> start(values.begin(), values.begin() + 4);
    EXPECT_EQ(start, (std::vector<int>{20, 36, 48, 58})) << "distance 100, 80, 64, 52, 42";
    EXPECT_EQ(values.back(), 100);
    EXPECT_EQ(n->numberLabel->text(), "x100");
}

TEST_F(ElementsTest, UpEleRisesFadesInItsSecondSecondAndIsGone) {
    GameObject* go = Go();
    auto* u = go->AddComponent<UpEle>();
    u->Initialize_CoinCost("+50", {40, 10});
    engine::ObjRef<GameObject> ref(go);
    engine::Label* label = u->numberLabel;
    EXPECT_EQ(label->text(), "+50");
    EXPECT_EQ(label->fontSize(), 50);
    EXPECT_EQ(label->depth, 120);
    EXPECT_FLOAT_EQ(go->localPosition.x, 40);
    app.RunSeconds(0.95);
    EXPECT_FLOAT_EQ(label->color.a, 1);
    EXPECT_GT(go->localPosition.y, 10);
    app.RunSeconds(0.55);
    EXPECT_GT(label->color.a, 0);
    EXPECT_LT(label->color.a, 1);
    app.RunSeconds(0.45);
    // By now 1.95 s have run. The object must still exist before go is read, and the last 0.1 s
    // takes it past the 2 second mark.
    ASSERT_NE(ref.Get(), nullptr);
    EXPECT_NEAR(go->localPosition.y, 46, 0.5);
    app.RunSeconds(0.1);
    EXPECT_EQ(ref.Get(), nullptr);
}

TEST_F(ElementsTest, AnchorsHelperFillsItsParent) {
    auto* parent = Extension::AddUISprite(app.uiRoot(), "Frame", "TRoot", "white10_10", 1, {30, 20},
                                          {2, 2, 2, 2}, {300, 200});
    auto* child = Extension::AddUISprite(parent->gameObject(), "Fill", "TRoot", "white10_10", 2,
                                         {0, 0}, {2, 2, 2, 2}, {50, 50});
    // Position, scale and size all start away from the expected result, so the helper has to
    // change each of them. The expected position is local, so the parent's own {30, 20} does not
    // appear in it.
    child->gameObject()->localPosition = {70, -40, 0};
    child->gameObject()->localScale = {2, 2, 2};
    child->gameObject()->AddComponent<AnchorsHelper>();
    app.RunFrames(2);
    EXPECT_EQ(child->gameObject()->localPosition, (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(child->gameObject()->localScale, (engine::Vec3{1, 1, 1}));
    EXPECT_FLOAT_EQ(child->width(), 300);
    EXPECT_FLOAT_EQ(child->height(), 200);
}

TEST_F(ElementsTest, FpsShowMeasuresEverySecondAndShowsOnlyWhenAsked) {
    auto* fps = Go()->AddComponent<FpsShow>();
    EXPECT_EQ(FpsShow::Instance(), fps);
    app.RunSeconds(1.5);
    EXPECT_NEAR(fps->FpsFrame, 60, 1.5);
    char expected[64];
    // The text is built from the measured rate itself, so this checks only the format, such as
    // 1280,720,60.00; the rate has its own check above.
    std::snprintf(expected, sizeof expected, "1280,720,%.2f", static_cast<double>(fps->FpsFrame));
    EXPECT_EQ(fps->Text(), expected);
    EXPECT_EQ(app.Find("Ele/FpsLabel"), nullptr);
    fps->ShowFps = true;
    app.RunFrames(1);
    auto* label = app.Get<engine::Label>("Ele/FpsLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), fps->Text());
    EXPECT_EQ(label->color, engine::Color::Black());
    fps->ShowFps = false;
    app.RunFrames(1);
    EXPECT_FALSE(label->gameObject()->activeSelf());
    GameObject::Destroy(fps->gameObject());
    app.RunFrames(1);
    EXPECT_EQ(FpsShow::Instance(), nullptr);
}

}  // namespace
