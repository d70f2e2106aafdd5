// The end of a game: the win screen with its statistics and rating offer, and the
// game-over pop-up with its three ways on.
#include <gtest/gtest.h>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "effects/FrameEle.h"
#include "screens/ScreenFixture.h"
#include "screens/StepGirlEle.h"
#include "screens/WinPop.h"
#include "shell/Extension.h"
#include "shell/GameRoot.h"
#include "table/GamePage.h"

using engine::GameObject;

namespace {

// Each test starts from the game already opened. The helpers end a game in one of two ways: by
// arranging a table one move from its end and tapping the cards, or by filling in the result and
// calling the table's own hook for the win screen. The second is quicker, but leaves `playMode` to
// the caller.
class EndTest : public ScreenTest {
  protected:
    void SetUp() override { Open(); }

    // Seven runs are home; moving the ace onto the two completes the eighth.
    void ArrangeLastRun(int mode) {
        NewGameFromHome(mode);
        // Column 0 holds king down to two, twelve cards of one suit, and column 1 only the ace, so
        // a single move makes the thirteen of a full run. The 7 counts the runs already home.
        Arrange({"SK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2", "SA", "", "", "", "", "", "", "", ""}, "",
                7);
    }
    void WinByTaps() {
        // The first tap picks the ace, the second names the column it goes to, so the order
        // matters. The wait lets the run go home and the win screen come up.
        TapCard(Col(1).back());
        TapCard(Col(0).back());
        app().RunSeconds(2.5);
    }
    // An empty stock and a last move after which nothing is left to do.
    void ArrangeLastMove() {
        NewGameFromHome(1);
        // The only move is the two onto the three. After it the columns end in 2, 9, 5, 7, J, K,
        // 5, 7, 5, K: no rank there is one below another, and no four is open for the three and
        // two together.
        Arrange({"S3", "h9 S2", "S5", "S7", "HJ", "SK", "H5", "H7", "D5", "DK"});
    }
    // Wins through the win screen itself, as the table asks for it.
    void WinDirectly(int score, int seconds) {
        // The result has to be in place before the hook is called, because the win screen compares
        // it with the records as it opens.
        GameData& g = GameData::Instance();
        g.score = score;
        g.playTotalTime = seconds;
        g.playTimeShow = "00:00:01";
        GamePage::screenHooks().showWin();
    }
};

TEST_F(EndTest, TheEighthRunBringsUpTheWinScreenWhichRecordsTheWin) {
    ArrangeLastRun(1);
    PlayerData& p = PlayerData::Instance();
    p.OnePairWonCounts = 4;
    p.OnePairWinningStreak = 2;
    p.OnePairHighScore = 100;
    // A best time of 0 stands for none yet; otherwise no real time could beat it.
    p.OnePairBestTime = 0;
    // Set to true so that finding it false afterwards proves the win cleared it.
    GameData::Instance().IsContinue = true;
    app().ClearSounds();
    WinByTaps();

    EXPECT_EQ(Page(), "WinPop");
    EXPECT_EQ(GamePage::Existing(), nullptr) << "the game page is gone behind the win";
    EXPECT_FALSE(GameData::Instance().IsContinue);
    EXPECT_FALSE(GameRoot::Instance()->InPlayScene);
    EXPECT_EQ(p.OnePairWonCounts, 5);
    EXPECT_EQ(p.OnePairWinningStreak, 3);
    const int score = GameData::Instance().score;
    EXPECT_EQ(p.OnePairHighScore, score);
    EXPECT_TRUE(Shown("WinPop/bg/newRecordSprite"));
    EXPECT_EQ(LabelText("WinPop/bg/Score"), std::to_string(score));
    EXPECT_EQ(LabelText("WinPop/bg/totalTime"), GameData::Instance().playTimeShow.value_or(""));
    EXPECT_EQ(p.OnePairBestTime, GameData::Instance().playTotalTime);
    const auto sounds = app().Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "win"), sounds.end());
    EXPECT_FALSE(Shown("WinPop/bg/btnResume")) << "the rate button of the win screen is hidden";

    // Read after the win was recorded, so the one game more can only come from the new-game
    // button.
    const int played = p.OnePairPlayCounts;
    TapObj("WinPop/bg/btnNewGame");
    EXPECT_EQ(app().Find("WinPop"), nullptr);
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_EQ(p.OnePairPlayCounts, played + 1);
    app().RunSeconds(4.5);
    // Two packs are 104 cards; 54 are dealt to the columns, which leaves 50 in the stock.
    EXPECT_EQ(page()->washedCardsList.size(), 50u) << "a new game of the same variant";
    EXPECT_EQ(GameData::Instance().playMode, 1);
}

TEST_F(EndTest, BestScoreAndTimeChangeOnlyWhenBeaten) {
    CommonSetting::Instance().IsRated = true;  // no rating offer in the way
    struct Case {
        int highBefore, bestBefore, score, seconds;
        int highAfter, bestAfter;
        bool record;
    };
    // An equal score (950 against 950) is no record, and a new best time alone does not show the
    // record sign. A shorter best time stays (300 against 412), while 0 or a negative one gives
    // way to any time, as -5 does to 1000.
    for (const Case c :
         {Case{950, 0, 950, 412, 950, 412, false}, Case{900, 500, 950, 412, 950, 412, true},
          Case{990, 300, 950, 412, 990, 300, false}, Case{0, -5, 10, 1000, 10, 1000, true}}) {
        SCOPED_TRACE(c.score);
        PlayerData& p = PlayerData::Instance();
        // Mode 2 keeps its records in the TwoPairs fields, so these are the ones set before and
        // read after.
        GameData::Instance().playMode = 2;
        p.TwoPairsHighScore = c.highBefore;
        p.TwoPairsBestTime = c.bestBefore;
        WinDirectly(c.score, c.seconds);
        EXPECT_EQ(p.TwoPairsHighScore, c.highAfter);
        EXPECT_EQ(p.TwoPairsBestTime, c.bestAfter);
        EXPECT_EQ(Shown("WinPop/bg/newRecordSprite"), c.record);
        // Leaves the win screen, so that the next case opens a new one.
        TapObj("WinPop/bg/btnMenu");
        EXPECT_EQ(Page(), "HomePage");
        EXPECT_TRUE(Shown("HomePage"));
    }
}

TEST_F(EndTest, RatingIsOfferedOnEveryThirdWinUntilRated) {
    std::vector<int> offered;
    for (int win = 1; win <= 7; ++win) {
        GameData::Instance().playMode = 3;
        WinDirectly(500, 60);
        if (Pops() == Names{"RatePop"}) {
            offered.push_back(win);
            EXPECT_EQ(Page(), "WinPop") << "over the win screen";
            EXPECT_EQ(app().Get<engine::Panel>("RatePop")->sortingOrder, 2);
            app().Back();
            EXPECT_EQ(Page(), "WinPop") << "the back key closes only the offer";
            EXPECT_TRUE(Pops().empty());
        }
        // With an offer showing, this is the second press: the first closed only the offer.
        app().Back();
        EXPECT_EQ(Page(), "HomePage") << "the back key leaves the win screen";
        EXPECT_TRUE(Shown("HomePage"));
    }
    EXPECT_EQ(offered, (std::vector<int>{3, 6}));
    // The count starts again after each offer: wins 3 and 6 bring one, and the seventh leaves it
    // at 1.
    EXPECT_EQ(CommonSetting::Instance().WinCount, 1);

    CommonSetting::Instance().IsRated = true;
    // From a count of 1, two more wins would reach the third and bring an offer, were the game not
    // marked as rated.
    WinDirectly(500, 60);
    WinDirectly(500, 60);
    EXPECT_TRUE(Pops().empty());
    EXPECT_EQ(CommonSetting::Instance().WinCount, 1) << "no counting once rated";
}

TEST_F(EndTest, GameOverContinueLeavesEverythingAndUndoWorks) {
    ArrangeLastMove();
    // A copy, not a reference, taken once the game has been counted as played; a reference would
    // change along with the records and the comparisons below would always hold.
    const PlayerData before = PlayerData::Instance();
    GameData::Instance().IsContinue = true;
    app().ClearSounds();
    TapCard(Col(1).back());
    TapCard(Col(0).back());
    app().RunSeconds(1);
    ASSERT_EQ(Pops(), Names{"GameOverPop"});
    EXPECT_EQ(app().Get<engine::Panel>("GameOverPop")->sortingOrder, 2);
    EXPECT_FALSE(GameData::Instance().IsContinue);
    const auto sounds = app().Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "lost"), sounds.end());
    EXPECT_TRUE(Shown("GamePage")) << "the table stays up underneath";
    EXPECT_EQ(ColumnText(0), "S3 S2");

    TapObj("GameOverPop/bg/btnContinueAndTryUndos");
    EXPECT_TRUE(Pops().empty());
    EXPECT_EQ(Layer(), "UI");
    EXPECT_TRUE(GamePage::IsGamePageShow);
    EXPECT_EQ(PlayerData::Instance().OnePairWinningStreak, before.OnePairWinningStreak);
    EXPECT_EQ(PlayerData::Instance().OnePairPlayCounts, before.OnePairPlayCounts);
    TapObj("GamePage/BackContainer/bg/btnPopStep");
    app().RunSeconds(1);
    EXPECT_EQ(ColumnText(0), "S3");
    EXPECT_EQ(ColumnText(1), "h9 S2");

    // The undo restored the table, so the same two taps end the game again, this time to try the
    // back key.
    TapCard(Col(1).back());
    TapCard(Col(0).back());
    app().RunSeconds(1);
    ASSERT_EQ(Pops(), Names{"GameOverPop"});
    BackAndSettle();
    EXPECT_TRUE(Pops().empty()) << "the back key continues too";
    app().RunFrames(2);
    EXPECT_TRUE(Pops().empty()) << "without pausing the table with the same press";
}

TEST_F(EndTest, GameOverReplayDealsTheSameDeckAgainAndEndsTheStreak) {
    NewGameFromHome(2);
    // Noted before the stock is tapped. That tap changes the table, so an equal board at the end
    // must come from a fresh deal of the same deck.
    const auto deal = Board();
    PlayerData& p = PlayerData::Instance();
    p.TwoPairsWinningStreak = 4;
    const int played = p.TwoPairsPlayCounts;
    TapStock();
    app().RunSeconds(1);
    GamePage::screenHooks().showGameOver();
    TapObj("GameOverPop/bg/btnReplayTheSameGameFront");
    EXPECT_TRUE(Pops().empty());
    EXPECT_EQ(p.TwoPairsPlayCounts, played + 1);
    EXPECT_EQ(p.TwoPairsWinningStreak, 0);
    app().RunSeconds(4.5);
    EXPECT_EQ(Board(), deal);
    EXPECT_EQ(GameData::Instance().score, 500);
}

TEST_F(EndTest, GameOverNewGameEndsTheStreakAndCountsOnlyOnceAVariantIsChosen) {
    NewGameFromHome(3);
    PlayerData& p = PlayerData::Instance();
    p.FourPairsWinningStreak = 4;
    const int played = p.FourPairsPlayCounts;
    GamePage::screenHooks().showGameOver();
    TapObj("GameOverPop/bg/btnStartANewGame");
    EXPECT_EQ(Pops(), Names{"ModeSelectPop"});
    EXPECT_EQ(GamePage::Existing(), nullptr);
    EXPECT_EQ(p.FourPairsWinningStreak, 0);
    // The streak is lost as soon as a new game is asked for, but the play count waits for the
    // choice of variant, so backing out of the choice would not count a game.
    EXPECT_EQ(p.FourPairsPlayCounts, played);
    TapObj("ModeSelectPop/bg/btnScoreModeVegas");
    EXPECT_EQ(p.FourPairsPlayCounts, played + 1);
    EXPECT_EQ(Page(), "GamePage");
}

TEST(StepGirlEleTest, EveryThreeSecondsTheFigureFlipsTwoOrThreeTimesAndRests) {
    for (std::uint64_t seed = 1; seed <= 4; ++seed) {
        HeadlessApp app(HeadlessApp::Options::Bare(seed));
        GameObject* go = Extension::AddGo(app.uiRoot(), "winGirlEle");
        auto* girl = go->AddComponent<StepGirlEle>();
        girl->Initialize(2);
        FrameEle* book = girl->winGirlFrameEle;
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->uiSprite->spriteName(), "girl_win_01");
        EXPECT_EQ(book->uiSprite->depth, 2);
        int changes = 0, restFrames = 0;
        const engine::SpriteAsset* last = book->uiSprite->sprite;
        // 178 frames at 60 a second, two short of the three seconds, so that the first flip cannot
        // fall inside the count.
        for (int f = 0; f < 60 * 3 - 2; ++f) {
            app.RunFrames(1);
            if (book->uiSprite->sprite != last) ++changes;
            last = book->uiSprite->sprite;
        }
        EXPECT_EQ(changes, 0) << "still for the first three seconds";
        int flips = 0;
        for (int f = 0; f < 60; ++f) {
            app.RunFrames(1);
            // A flip counts when the figure comes back to its first picture, not at each change of
            // picture, so one run through the pictures is one flip.
            if (book->uiSprite->sprite != last && book->uiSprite->spriteName() == "girl_win_01")
                ++flips;
            if (book->isComplete) ++restFrames;
            last = book->uiSprite->sprite;
        }
        EXPECT_GE(flips, 2) << seed;
        EXPECT_LE(flips, 3) << seed;
        EXPECT_GT(restFrames, 0);
        EXPECT_EQ(book->uiSprite->spriteName(), "girl_win_01") << "at rest on the first picture";
    }
}

}  // namespace
