// Counters read from a stored record may sit at the int limits: every rule that moves them
// holds them there instead of wrapping round.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "screens/ScreenFixture.h"
#include "shell/GameRoot.h"
#include "table/GamePage.h"

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

class CounterLimitsTest : public ScreenTest {};

}  // namespace

TEST_F(CounterLimitsTest, PlayCountsMovesScoreClockAndWinsStayAtTheLimits) {
    Open();
    PlayerData& p = PlayerData::Instance();
    // Starting at the limit makes the next increment the one that would overflow.
    p.OnePairPlayCounts = kMax;
    NewGameFromHome(1);
    EXPECT_EQ(p.OnePairPlayCounts, kMax);

    GameData& g = GameData::Instance();
    // One deal moves both values outward: steps up from the largest int, score down from the
    // smallest.
    g.steps = kMax;
    page()->score = kMin;
    TapStock();
    Settle();
    EXPECT_EQ(g.steps, kMax);
    EXPECT_EQ(g.score, kMin);

    // Three billion seconds exceed the largest int, 2147483647, and converting such a value to int
    // unclamped is undefined.
    page()->clockTime = 3e9f;
    app().RunSeconds(0.1);
    EXPECT_EQ(g.playTotalTime, kMax);

    p.OnePairWonCounts = kMax;
    p.OnePairWinningStreak = kMax;
    CommonSetting::Instance().WinCount = kMax;
    // Calling the hook directly books a win without playing a game to its end.
    GamePage::screenHooks().showWin();
    EXPECT_EQ(p.OnePairWonCounts, kMax);
    EXPECT_EQ(p.OnePairWinningStreak, kMax);
    EXPECT_EQ(CommonSetting::Instance().WinCount, kMax);
}

TEST_F(CounterLimitsTest, ALaunchCountAtTheLimitStaysThere) {
    Launch launch;
    launch.dataDir = MakeTempDir();
    Open(launch);
    CommonSetting::Instance().LaunchCount = kMax;
    // Written to the launch's own directory, so the second Open reads the full count and tries to
    // add to it.
    GameRoot::Instance()->DataSave("");
    Open(launch);
    EXPECT_EQ(CommonSetting::Instance().LaunchCount, kMax);
    EXPECT_EQ(Page(), "HomePage");
    // The app is destroyed before the directory it works in is removed.
    app_.reset();
    std::filesystem::remove_all(launch.dataDir);
}
