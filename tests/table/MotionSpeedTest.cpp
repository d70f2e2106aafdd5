// The animation speed as a player sees it: at normal speed the usual times, fast half of
// them, and with reduced motion everything lands at once; what waits on the motion (the
// opening deal, the blocker after a move, the wait for the win screen) keeps pace, and
// without motion nothing pulses, wiggles or flips through pictures, while sounds stay.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "data/GameData.h"
#include "data/PlayOptions.h"
#include "screens/HomePage.h"
#include "screens/ScreenFixture.h"
#include "screens/WinPop.h"
#include "table/GameConfig.h"

namespace {

struct Speed {
    MotionSpeed speed;
    double factor;
};

void PrintTo(const Speed& s, std::ostream* out) {
    *out << ToString(s.speed) << " motion, times x " << s.factor;
}

class MotionSpeedTest : public ScreenTest, public ::testing::WithParamInterface<Speed> {
  protected:
    void SetUp() override {
        Open();
        PlayOptions::Instance().AnimationSpeed = GetParam().speed;
    }
    // Seconds of frames until `done` holds (at most `limit`).
    double SecondsUntil(const std::function<bool()>& done, double limit = 6) {
        int frames = 0;
        while (!done() && frames < limit * 60) {
            app().RunFrames(1);
            ++frames;
        }
        return frames / 60.0;
    }
    // A time the usual `seconds` become at this speed, measured in whole frames and with
    // the frames a step takes to start and to tell the table it ended.
    void ExpectTime(double measured, double seconds, const char* what) {
        EXPECT_GE(measured, seconds * GetParam().factor - 1.5 / 60) << what;
        EXPECT_LE(measured, seconds * GetParam().factor + 4.5 / 60) << what;
    }
};

}  // namespace

TEST_P(MotionSpeedTest, TheOpeningDealAndTheBlockerAfterAMoveKeepPace) {
    HomePage::Instance()->gameObject()->SetActive(false);
    GameData::Instance().playMode = 1;
    GameData::Instance().IsContinue = false;
    GamePage::Instance()->Show(true);
    // 54 cards 0.07 s apart, the last one flying 0.07 s.
    ExpectTime(SecondsUntil([&] {
                   return GameData::Instance().state == GameState::Playing && !page()->IsBusy();
               }),
               54 * 0.07, "the opening deal");
    EXPECT_TRUE(BoardIsWhole());
    EXPECT_TRUE(MarksAreTrue());
    EXPECT_TRUE(LastCardsAreFaceUp());
    for (int c = 0; c < 10; ++c) {
        const PokerCard* last = Col(c).back();
        EXPECT_EQ(last->gameObject()->localPosition, last->CurentPosition()) << "at rest";
        EXPECT_FLOAT_EQ(last->CurentPosition().y,
                        GamePage::ColumnPoint(c).y -
                            GameConfig::DealNotShowSpace * static_cast<float>(Col(c).size() - 1));
    }

    Arrange({"D2", "D3", "s3 H9", "D4", "D5", "S10", "D6", "D7", "S4", "C8"});
    TapCard(Col(2).back());
    TapCard(Col(5).back());
    ASSERT_EQ(ColumnText(5), "S10 H9");
    // The settle's 0.3 s slide, the table blocked until 0.1 s before it ends.
    ExpectTime(SecondsUntil([&] { return !page()->IsBusy(); }) + 1.0 / 60, 0.2,
               "the blocker after a move");
    const PokerCard* h9 = Col(5).back();
    ExpectTime(SecondsUntil([&] {
                   return h9->gameObject()->localPosition == h9->TargetPosByTween;
               }) + 0.2 * GetParam().factor,
               0.3, "the slide");
}

TEST_P(MotionSpeedTest, TheWinScreenFollowsTheLastRunAtTheSamePace) {
    GameData::Instance().playMode = 1;
    HomePage::Instance()->gameObject()->SetActive(false);
    Arrange({"SK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2", "SA", "", "", "", "", "", "", "", ""}, "", 7);
    TapCard(Col(1).back());
    TapCard(Col(0).back());
    // The settle's blocker (0.2 s), the removal, and 1.9 s to the win screen.
    ExpectTime(SecondsUntil([&] { return Page() == "WinPop"; }) + 1.0 / 60, 0.2 + 1.9,
               "the win screen");
}

TEST_P(MotionSpeedTest, WithoutMotionNothingPulsesWigglesOrFlipsButSoundsStay) {
    const bool still = GetParam().speed == MotionSpeed::Reduced;
    // The home page's buttons wiggle every 4 to 6 seconds.
    const engine::GameObject* help = app().Find("HomePage/bg/btnHelp");
    ASSERT_TRUE(help);
    float turned = 0;
    for (int i = 0; i < 7 * 60; ++i) {
        app().RunFrames(1);
        turned = std::max(turned, std::abs(help->localEulerAngles.z));
    }
    EXPECT_EQ(turned > 5, !still) << turned;

    HomePage::Instance()->gameObject()->SetActive(false);
    Arrange({"D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9", "D10", "DJ"},
            "s2 s3 s4 s5 s6 s7 s8 s9 s10 sJ");
    app().ClearSounds();
    TapStock();
    app().RunFrames(2);
    EXPECT_EQ(!Col(9).back()->Landing(), still) << "without motion the row lands at once";
    app().RunSeconds(1);
    const auto sounds = app().Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "deal_one"), still ? 2 : 11)
        << "the stock's sound and one a card, or one for a row landing at once";

    // No move on the table: the hint shows the stock's top card, pulsing or still.
    Arrange({"D2", "D4", "D6", "D8", "D10", "DQ", "C2", "C4", "C6", "C8"}, "s2 s3");
    page()->OnHintRelease(nullptr);
    ASSERT_TRUE(page()->MaskShown(page()->maskForCheck));
    const PokerCard* top = page()->washedCardsList.back();
    bool pulsed = false;
    for (int i = 0; i < 30; ++i) {
        app().RunFrames(1);
        pulsed |= top->gameObject()->localScale != GameConfig::CardSelectScale;
    }
    EXPECT_EQ(pulsed, !still);
    page()->CheckEffectSetFalse();
    app().RunFrames(2);
    EXPECT_EQ(top->gameObject()->localScale, GameConfig::CardCommonScale);

    // The win screen's figure flips through its pictures every three seconds.
    WinPop::Instance()->Show(true);
    bool flipped = false;
    for (int i = 0; i < 240; ++i) {
        app().RunFrames(1);
        flipped |= SpriteName("WinPop/bg/winGirlEle/FrameGo") != "girl_win_01";
    }
    EXPECT_EQ(flipped, !still);
}

INSTANTIATE_TEST_SUITE_P(Speeds, MotionSpeedTest,
                         ::testing::Values(Speed{MotionSpeed::Normal, 1},
                                           Speed{MotionSpeed::Fast, 0.5},
                                           Speed{MotionSpeed::Reduced, 0}),
                         [](const ::testing::TestParamInfo<Speed>& param) {
                             return std::string(ToString(param.param.speed));
                         });
