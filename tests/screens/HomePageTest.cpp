// The home page: its statistics board, placement, buttons and back key.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "effects/ShakeEff.h"
#include "screens/HomePage.h"
#include "screens/ScreenFixture.h"
#include "shell/GameRoot.h"
#include "shell/Settings.h"

namespace {

const std::string kBoard = "HomePage/bg/titlebg/statisticsBoard/";

// The percentage is rounded to the nearest whole number with halves going up, then kept within 0
// and 100.
TEST(HomePageTitle, WinPercentageIsRoundedAndClamped) {
    struct Case {
        int won, played;
        const char* text;
    };
    // 1 of 8 is 12.5 and shows as 13%, while 1 of 3 is 33.3 and shows as 33%. 5 of 3 would be 167%
    // and stops at 100, and -1 of 3 stops at 0. With nothing played the answer is 0% even when
    // wins are recorded, so the division by zero never reaches the label.
    for (const Case c :
         {Case{2, 3, "One Suits\n67%"}, Case{1, 3, "One Suits\n33%"}, Case{1, 8, "One Suits\n13%"},
          Case{5, 3, "One Suits\n100%"}, Case{0, 0, "One Suits\n0%"}, Case{4, 0, "One Suits\n0%"},
          Case{-1, 3, "One Suits\n0%"}, Case{7, 7, "One Suits\n100%"},
          Case{1, 1, "One Suits\n100%"}, Case{0, 1, "One Suits\n0%"}})
        EXPECT_EQ(HomePage::WinTitle("One Suits", c.won, c.played), c.text)
            << c.won << " of " << c.played;
}

// Minutes are not carried into hours. Two digits is the least width and not a limit: 75 seconds
// give 01:15, 3600 give 60:00 and 6000 give 100:00.
TEST(HomePageTime, FloatToTimeGivesMinutesAndSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    for (const Case c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{75, "01:15"}, Case{599, "09:59"},
                         Case{600, "10:00"}, Case{3600, "60:00"}, Case{6000, "100:00"}})
        EXPECT_EQ(HomePage::FloatToTime(c.seconds), c.text) << c.seconds;
}

// For tests content with the default launch. Those that need their own window size or data folder
// derive from ScreenTest directly and call Open themselves.
class HomeTest : public ScreenTest {
  protected:
    void SetUp() override { Open(); }
};

// The records and the tabs are named differently: OnePair fills the tab OneCard, TwoPairs fills
// ThreeCard and FourPairs fills FourCard. Figures not set here are expected to show as 0.
TEST_F(HomeTest, TheBoardShowsTheTappedTabsStatistics) {
    PlayerData& p = PlayerData::Instance();
    p.OnePairPlayCounts = 3;
    p.OnePairWonCounts = 2;
    p.OnePairHighScore = 950;
    p.OnePairWinningStreak = 1;
    p.OnePairBestTime = 59;
    p.TwoPairsPlayCounts = 4;
    p.TwoPairsBestTime = 300;  // never won: not shown
    p.FourPairsPlayCounts = 8;
    p.FourPairsWonCounts = 1;
    p.FourPairsHighScore = 612;
    p.FourPairsBestTime = 3600;
    HomePage::Instance()->Show(true);

    struct Tab {
        const char* name;
        float x;
        const char* title;
        const char* won;
        const char* played;
        const char* high;
        const char* streak;
        const char* best;
    };
    // The one-suit tab is the one chosen on showing, so it is tapped last and each tap really
    // changes the tab. The titles follow from the records above: 0 of 4 is 0%, 1 of 8 is 13%, 2 of
    // 3 is 67%.
    const Tab tabs[] = {{"ThreeCard", 7, "Two Suits\n0%", "0", "4", "0", "0", ""},
                        {"FourCard", 167, "Four Suits\n13%", "1", "8", "612", "0", "60:00"},
                        {"OneCard", -152, "One Suits\n67%", "2", "3", "950", "1", "00:59"}};
    for (const Tab& t : tabs) {
        SCOPED_TRACE(t.name);
        TapObj(kBoard + t.name + "/" + t.name);
        app().RunSeconds(0.5);
        EXPECT_EQ(LabelText(kBoard + t.name + "/" + t.name), t.title);
        EXPECT_EQ(LabelText(kBoard + "contentGameWonCountUILabel"), t.won);
        EXPECT_EQ(LabelText(kBoard + "contentGamePlayCountUILabel"), t.played);
        EXPECT_EQ(LabelText(kBoard + "contentHighScoreUILabel"), t.high);
        EXPECT_EQ(LabelText(kBoard + "contentWinningStreakUILabel"), t.streak);
        EXPECT_EQ(LabelText(kBoard + "contentBestTimeUILabel"), t.best);
        // The highlight is a single object that moves to the chosen tab, so its place shows which
        // tab the page believes is chosen.
        const auto* h = app().Find(kBoard + "shadowBackground");
        EXPECT_FLOAT_EQ(h->localPosition.x, t.x);
        EXPECT_FLOAT_EQ(h->localPosition.y, 207);
        for (const char* other : {"OneCard", "ThreeCard", "FourCard"}) {
            // The chosen tab's label is white and the other two are green, so a tap must also turn
            // the tab chosen before it back to green.
            const engine::Color expected = std::string(other) == t.name
                                               ? engine::Color::White()
                                               : engine::Color{0.24218f, 0.5664f, 0.3632f, 1};
            EXPECT_EQ(app().Get<engine::Label>(kBoard + other + "/" + other)->color, expected)
                << other;
        }
    }
    HomePage* home = HomePage::Instance();
    // The loop ended on the one-suit tab, so another has to be chosen first; otherwise the check
    // below would pass even if Show reset nothing.
    home->OnFourCardsRelease(nullptr);
    home->Show(true);
    EXPECT_TRUE(home->isModeOneCard && !home->isModeThreeCards && !home->isModeFourCard)
        << "each showing starts on the one-suit tab";
}

// 4 and 5 lie on either side of the limit. Each round has a data folder of its own, so a record
// written in one cannot be read in the other.
TEST_F(ScreenTest, FromTheFifthLaunchShowingHomeStoresTheSettings) {
    for (const int launches : {4, 5}) {
        SCOPED_TRACE(launches);
        Launch l;
        l.dataDir = MakeTempDir();
        Open(l);
        // Both values are changed in memory after the launch. The stored IsMusic then tells
        // whether Show wrote the record: at 4 launches the file still holds true from before, at 5
        // it holds the new false.
        CommonSetting::Instance().LaunchCount = launches;
        CommonSetting::Instance().IsMusic = false;
        HomePage::Instance()->Show(true);
        const auto stored = StoredRecord<CommonSetting>(l.dataDir, "CommonSetting");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->IsMusic, launches < 5) << "written only from the fifth launch on";
        // The app has to be gone before its data folder is deleted.
        app_.reset();
        std::filesystem::remove_all(l.dataDir);
    }
}

TEST_F(HomeTest, ContinueIsOfferedOnlyForASavedGame) {
    EXPECT_FLOAT_EQ(Pos("HomePage/bg/btnNewGame").x, 0);
    EXPECT_FLOAT_EQ(Pos("HomePage/bg/btnNewGame").y, -81);
    EXPECT_FALSE(Shown("HomePage/bg/btnContinue"));
    // The flag alone moves nothing: the page places its buttons when shown. New Game gives up the
    // middle, and the two buttons then stand 150 to either side of it at the same height.
    GameData::Instance().IsContinue = true;
    HomePage::Instance()->Show(true);
    EXPECT_FLOAT_EQ(Pos("HomePage/bg/btnNewGame").x, -150);
    EXPECT_TRUE(Shown("HomePage/bg/btnContinue"));
    EXPECT_FLOAT_EQ(Pos("HomePage/bg/btnContinue").x, 150);
    EXPECT_FLOAT_EQ(Pos("HomePage/bg/btnContinue").y, -81);
}

TEST_F(ScreenTest, TitleAndCornerButtonsFollowTheWindowHeight) {
    struct Case {
        int w, h;
        float title, helpY, moreY;
    };
    // The screen is 800 units wide at any window size, and its height follows from the shape: 450,
    // 500 and 337 for these three. The title stands 72 below the top edge, so 225 - 72 = 153. The
    // corner buttons keep 91 and 52 from the bottom edge, so -225 + 91 = -134 and -225 + 52 =
    // -173.
    for (const Case c : {Case{1280, 720, 153, -134, -173}, Case{1280, 800, 178, -159, -198},
                         Case{2560, 1080, 96.5f, -77.5f, -116.5f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Launch l;
        l.width = c.w;
        l.height = c.h;
        Open(l);
        // The division is done in whole numbers before the cast: 1080 * 800 / 2560 is 337 and not
        // 337.5, which is why the third case expects halves such as 96.5.
        const float H = static_cast<float>(c.h * 800 / c.w);
        EXPECT_FLOAT_EQ(Pos("HomePage/bg/titlebg").y, c.title);
        EXPECT_FLOAT_EQ(Pos("HomePage/bg/titlebg").x, 0);
        EXPECT_FLOAT_EQ(Pos("HomePage/bg/btnHelp").y, c.helpY);
        EXPECT_FLOAT_EQ(Pos("HomePage/bg/btnSetting").y, c.helpY);
        EXPECT_FLOAT_EQ(Pos("HomePage/bg/btnMoreGame").y, c.moreY);
        // A different object from btnMoreGame, though the names differ only in the case of one
        // letter: this one opens the strip of games in the app, the other opens a web page.
        EXPECT_FLOAT_EQ(Pos("HomePage/bg/btnMoregame").y, c.moreY);
        // The tabs move with the title, 43 above its centre: 196 for a title at 153.
        EXPECT_FLOAT_EQ(Pos(kBoard + "OneCard").y, c.title - 167 + 210);
        EXPECT_FLOAT_EQ(Pos(kBoard + "OneCard").x, -157);
        auto* bg = app().Get<engine::SpriteWidget>("HomePage/bg");
        EXPECT_FLOAT_EQ(bg->height(), H);
    }
    // The app still has the 2560x1080 window of the last case, so the title must travel from 96.5
    // to 178 without a new launch.
    app().engine().SetScreenSize(1280, 800);
    app().RunFrames(2);
    EXPECT_FLOAT_EQ(Pos("HomePage/bg/titlebg").y, 178) << "a window resize places them again";
    EXPECT_FLOAT_EQ(Pos("HomePage/bg/btnHelp").y, -159);
}

TEST_F(HomeTest, ButtonsOpenTheirScreens) {
    struct Case {
        const char* button;
        const char* pop;
        bool homeStays;
    };
    // The reset and rating pop-ups lie over a visible home page; the other four hide it until they
    // close.
    for (const Case c : {Case{"HomePage/bg/btnNewGame", "ModeSelectPop", false},
                         Case{"HomePage/bg/titlebg/statisticsBoard/btnReset", "ResetPop", true},
                         Case{"HomePage/bg/btnRateUs", "RatePop", true},
                         Case{"HomePage/bg/btnMoregame", "MoregamePop", false},
                         Case{"HomePage/bg/btnHelp", "HelpPop", false},
                         Case{"HomePage/bg/btnSetting", "SettingPop", false}}) {
        SCOPED_TRACE(c.button);
        app().ClearSounds();
        TapObj(c.button);
        EXPECT_EQ(Pops(), Names{c.pop});
        EXPECT_EQ(Layer(), "POP");
        EXPECT_EQ(Shown("HomePage"), c.homeStays);
        EXPECT_EQ(Page(), "HomePage") << "a deactivated page stays the current one";
        EXPECT_EQ(app().Sounds(), Names{"button_click"});
        // Closing must bring back the page and the UI layer, as the next round taps a button on
        // the home page.
        BackAndSettle();
        EXPECT_TRUE(Pops().empty());
        EXPECT_EQ(Layer(), "UI");
        EXPECT_TRUE(Shown("HomePage"));
    }
}

TEST_F(HomeTest, TheMakersGamesButtonShrinksAndOpensTheirPage) {
    TapObj("HomePage/bg/btnMoreGame");
    EXPECT_EQ(app().Urls(), Names{FENNICK_MOREGAMES_URL});
    // The button is still at its pressed scale after the tap has ended.
    EXPECT_FLOAT_EQ(app().Find("HomePage/bg/btnMoreGame")->localScale.x, 0.8f);
    EXPECT_TRUE(Pops().empty());
}

TEST_F(HomeTest, FiveButtonsWiggleAndTheWiggleResetsTheirScale) {
    for (const char* b : {"btnRateUs", "btnMoreGame", "btnHelp", "btnSetting", "btnMoregame"})
        EXPECT_NE(app().Find(std::string("HomePage/bg/") + b)->GetComponent<ShakeEff>(), nullptr)
            << b;
    EXPECT_EQ(app().Find("HomePage/bg/btnNewGame")->GetComponent<ShakeEff>(), nullptr);
    engine::GameObject* rate = app().Find("HomePage/bg/btnRateUs");
    EXPECT_FLOAT_EQ(rate->localScale.x, 0.9f);
    // Just past the longest wait, so the first wiggle has begun whatever delay was drawn. It sets
    // the scale to 1, which replaces the 0.9 the button started with.
    app().RunSeconds(6.1);
    EXPECT_FLOAT_EQ(rate->localScale.x, 1) << "the first wiggle comes within 4 to 6 seconds";
}

// The first press opens the pop-up and the second closes it. Repeating this shows that closing
// leaves nothing behind that would block the next opening.
TEST_F(HomeTest, BackKeyOffersToQuitEachTime) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        app().Back();
        EXPECT_EQ(Pops(), Names{"QuitPop"});
        EXPECT_TRUE(Shown("QuitPop"));
        EXPECT_TRUE(Shown("HomePage"));
        app().Back();
        EXPECT_TRUE(Pops().empty());
        EXPECT_EQ(Layer(), "UI");
    }
    TapObj("HomePage/bg/btnRateUs");
    EXPECT_EQ(Pops(), Names{"RatePop"}) << "the home page is usable again";
    app().Back();
    EXPECT_TRUE(Pops().empty()) << "the back key closes the rating pop-up, and only that";
}

}  // namespace
