// What the solver does in the game, through the player's taps: the chooser's "Winnable
// deal" switch, the deal's number in the pause pop-up, the Finish button (also interrupted:
// paused, the app killed mid-finish) and, after a loss, whether the deal could be won and
// its winning line watched without a statistic changing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "model/Deal.h"
#include "model/Solver.h"
#include "model/SolverTask.h"
#include "rules/WinnableDeals.h"
#include "screens/GameOverPop.h"
#include "screens/ScreenFixture.h"
#include "shell/ButtonEle.h"
#include "shell/GameRoot.h"
#include "table/GamePage.h"

namespace {

class SolverFeatures : public ScreenTest {
  protected:
    void SetUp() override {
        launch.dataDir = MakeTempDir();
        Open(launch);
    }
    void TearDown() override {
        ScreenTest::TearDown();
        std::filesystem::remove_all(launch.dataDir);
    }
    void Relaunch() {
        app().Pause();
        Open(launch);
    }

    bool FinishShown() const {
        return page() && page()->btnFinish && page()->btnFinish->gameObject()->activeInHierarchy();
    }
    void TapFinish() {
        ASSERT_TRUE(FinishShown());
        const engine::Vec3 p = page()->btnFinish->gameObject()->WorldPosition();
        app().Tap(p.x, p.y);
    }
    // Frames until the Finish button shows (its search runs a slice a frame).
    bool WaitForFinish(double seconds = 3) {
        for (int f = 0; f < static_cast<int>(seconds * 60) && !FinishShown(); ++f)
            app().RunFrames(1);
        return FinishShown();
    }
    bool NoticeShown() const {
        return page() && page()->noticeLabel &&
               page()->noticeLabel->gameObject()->activeInHierarchy();
    }

    // The stock empty, every card face up, six runs home: six moves finish it.
    void ArrangeLateGame() {
        Arrange({"SK SQ SJ", "S10 S9 S8", "S7 S6 S5", "S4 S3 S2 SA", "SK SQ SJ S10", "S9 S8 S7 S6",
                 "S5 S4 S3", "S2 SA", "", ""},
                "", 6);
    }

    Launch launch;
};

}  // namespace

TEST_F(SolverFeatures, TheWinnableDealSwitchIsRememberedAndDealsProvedDeals) {
    TapObj("HomePage/bg/btnNewGame");
    EXPECT_EQ(SpriteName("ModeSelectPop/bg/btnWinnableDeal/_buttonGo"), "switch_winnable_off")
        << "off by default";
    TapObj("ModeSelectPop/bg/btnWinnableDeal");
    EXPECT_EQ(SpriteName("ModeSelectPop/bg/btnWinnableDeal/_buttonGo"), "switch_winnable_on");
    EXPECT_TRUE(CommonSetting::Instance().WinnableDeal);
    BackAndSettle();
    Relaunch();
    EXPECT_TRUE(CommonSetting::Instance().WinnableDeal) << "remembered";

    // The home page proves deals while it is shown; the chooser goes on.
    app().RunSeconds(1);
    TapObj("HomePage/bg/btnNewGame");
    const int played = PlayerData::Instance().FourPairsPlayCounts;
    TapObj("ModeSelectPop/bg/btnScoreModeVegas");
    // Straight away, or after a short wait with a line saying so: never the screen held.
    for (int f = 0; f < 60 * 4 && Page() != "GamePage"; ++f)
        app().RunFrames(1);
    ASSERT_EQ(Page(), "GamePage");
    EXPECT_EQ(PlayerData::Instance().FourPairsPlayCounts, played + 1);
    EXPECT_FALSE(NoticeShown());
    const auto number = static_cast<std::uint32_t>(GameData::Instance().dealNumber);
    Deal::Order stock;
    ASSERT_TRUE(Deal::StockOf(3, number, stock));
    SolveLimits limits;
    limits.nodes = WinnableDeals::CandidateNodes(3);
    limits.seconds = 1e9;
    const SolveResult r = Solver::Solve(BoardModel::Opening(stock), limits);
    EXPECT_EQ(r.verdict, Verdict::Winnable) << "deal " << number;
}

TEST_F(SolverFeatures, WithNoProvedDealReadyTheGameDealsAtRandomAndSaysSo) {
    CommonSetting::Instance().WinnableDeal = true;
    // The home page proves until each variant has its deals ready.
    for (int f = 0; f < 60 * 30 && WinnableDeals::Instance().Wanted(); ++f)
        app().RunFrames(1);
    ASSERT_EQ(WinnableDeals::Instance().ReadyCount(1), WinnableDeals::kReady);
    TapObj("HomePage/bg/btnNewGame");
    TapObj("ModeSelectPop/bg/btnScoreModeNoScore");
    app().RunSeconds(4.5);
    ASSERT_EQ(Page(), "GamePage");
    EXPECT_FALSE(NoticeShown());
    // New games from the pause pop-up take the deals proved beforehand; nothing is proved
    // during play, so once they are used up a game is dealt at random, with a word on the
    // table.
    auto newGameFromPause = [&] {
        TapObj("GamePage/BackContainer/bg/btnPause");
        app().RunSeconds(0.5);
        TapObj("PausePop/bg/btnNewGame");
        app().RunSeconds(0.5);
        TapObj("NewGamePop/bg/btnOk");
        app().RunFrames(2);
    };
    newGameFromPause();
    EXPECT_FALSE(NoticeShown()) << "the second proved deal";
    app().RunSeconds(4.5);
    newGameFromPause();
    EXPECT_TRUE(NoticeShown());
    EXPECT_EQ(page()->noticeLabel->text(),
              "No winnable deal was found in time: this deal is random.");
    app().RunSeconds(5);
    EXPECT_FALSE(NoticeShown()) << "the word goes after a few seconds";
}

TEST_F(SolverFeatures, ProvingOnItsOwnThreadDealsProvedDealsToo) {
    // As in a window: the proof arrives in its own time while the frames go on.
    WinnableDeals::SetRunner(SolverTask::Runner::Thread);
    CommonSetting::Instance().WinnableDeal = true;
    for (int f = 0; f < 20000 && WinnableDeals::Instance().ReadyCount(2) == 0; ++f) {
        app().RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_GT(WinnableDeals::Instance().ReadyCount(2), 0u);
    TapObj("HomePage/bg/btnNewGame");
    TapObj("ModeSelectPop/bg/btnScoreModeStandard");
    app().RunSeconds(4.5);
    ASSERT_EQ(Page(), "GamePage");
    EXPECT_FALSE(NoticeShown());
    Deal::Order stock;
    ASSERT_TRUE(
        Deal::StockOf(2, static_cast<std::uint32_t>(GameData::Instance().dealNumber), stock));
    SolveLimits limits;
    limits.nodes = WinnableDeals::CandidateNodes(2);
    limits.seconds = 1e9;
    EXPECT_EQ(Solver::Solve(BoardModel::Opening(stock), limits).verdict, Verdict::Winnable);
    WinnableDeals::SetRunner(std::nullopt);
}

TEST_F(SolverFeatures, ThePausePopUpShowsTheDealsNumberThroughReplayAndContinue) {
    GamePage::RequestDeal(424242);
    NewGameFromHome(2);
    TapObj("GamePage/BackContainer/bg/btnPause");
    app().RunSeconds(0.5);
    EXPECT_EQ(LabelText("PausePop/bg/dealLabel"), "Two suits, deal 424242");
    TapObj("PausePop/bg/btnReplay");
    app().RunSeconds(4.5);
    TapObj("GamePage/BackContainer/bg/btnPause");
    app().RunSeconds(0.5);
    EXPECT_EQ(LabelText("PausePop/bg/dealLabel"), "Two suits, deal 424242") << "a replay";
    TapObj("PausePop/bg/btnSaveAndExit");
    app().RunSeconds(0.5);
    Relaunch();
    TapObj("HomePage/bg/btnContinue");
    app().RunSeconds(0.5);
    TapObj("GamePage/BackContainer/bg/btnPause");
    app().RunSeconds(0.5);
    EXPECT_EQ(LabelText("PausePop/bg/dealLabel"), "Two suits, deal 424242") << "continued";
    // A game saved by an older build has no number: nothing is shown.
    GameData::Instance().dealNumber = 0;
    BackAndSettle();
    TapObj("GamePage/BackContainer/bg/btnPause");
    app().RunSeconds(0.5);
    EXPECT_FALSE(Shown("PausePop/bg/dealLabel"));
}

TEST_F(SolverFeatures, FinishAppearsOnlyWhenEveryCardIsFaceUpAndPlaysTheGameOut) {
    NewGameFromHome(1);
    // Cards left in the stock, or one face down: no Finish.
    Arrange({"SK SQ SJ S10 S9 S8 S7", "SK SQ SJ S10 S9", "S6 S5 S4 S3 S2 SA", "S8 S7 S6 S5", "", "",
             "", "", "", ""},
            "S4 S3 S2 SA H1 H2 H3 H4 H5 H6", 6);
    EXPECT_FALSE(WaitForFinish(1));
    Arrange({"SK SQ SJ S10 S9 S8 S7", "SK SQ SJ S10 S9", "s6 S5 S4 S3 S2 SA",
             "S8 S7 S6 S5 S4 S3 S2 SA", "", "", "", "", "", ""},
            "", 6);
    EXPECT_FALSE(WaitForFinish(1));
    // Every card face up but no move at all (every last card an odd rank): no Finish either.
    Arrange({"S2 SK SA", "S4 SQ S3", "S6 SJ S5", "S8 S10 S7", "S9", "H2 HK HA", "H4 HQ H3",
             "H6 HJ H5", "H8 H10 H7", "H9"},
            "", 6);
    EXPECT_FALSE(WaitForFinish(1));

    ArrangeLateGame();
    ASSERT_TRUE(WaitForFinish());
    const PlayerData before = PlayerData::Instance();
    app().ClearSounds();
    TapFinish();
    EXPECT_FALSE(FinishShown());
    // The player's taps are not taken meanwhile.
    app().RunFrames(3);
    TapCard(Col(0).back());
    EXPECT_TRUE(page()->SelectedCardsList.empty() || page()->AutoPlaying());
    app().RunSeconds(5);
    EXPECT_EQ(Page(), "WinPop") << "the table's own win, recorded";
    EXPECT_EQ(PlayerData::Instance().OnePairWonCounts, before.OnePairWonCounts + 1);
    const auto sounds = app().Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "put"), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "collect"), sounds.end());
}

TEST_F(SolverFeatures, FinishShowsAndPlaysOutAsFastOnATableSteppedOnlyWhenDue) {
    // As a still window sleeps between the clock's seconds: the search and the line's beats
    // must wake it.
    auto whenDue = [this](double seconds, auto done) {
        for (double t = 0; t < seconds && !done();)
            t += app().StepWhenDue(seconds - t);
        return done();
    };
    NewGameFromHome(1);
    ArrangeLateGame();
    ASSERT_TRUE(whenDue(3, [this] { return FinishShown(); }));
    TapFinish();
    EXPECT_TRUE(whenDue(5, [this] { return Page() == "WinPop"; }));
}

TEST_F(SolverFeatures, AWholeColumnMovedToAnEmptyOneWhileFinishShowsGivesFinishANewLine) {
    NewGameFromHome(1);
    ArrangeLateGame();
    ASSERT_TRUE(WaitForFinish());
    // The same cards in other columns: the old line's steps name the wrong ones.
    const engine::Vec3 from = TableTest::Pos(Col(7).front());
    app().Drag(from.x, from.y, GamePage::ColumnPoint(8).x, from.y, 12);
    Settle(0.6);
    ASSERT_EQ(ColumnText(8), "S2 SA");
    ASSERT_TRUE(WaitForFinish());
    TapFinish();
    app().RunSeconds(5);
    EXPECT_EQ(Page(), "WinPop");
}

TEST_F(SolverFeatures, APauseOrAKillDuringFinishLeavesATrueBoardAndFinishGoesOn) {
    // On a wide phone, where the stock's place (and Finish with it) moves.
    launch.width = 2400;
    launch.height = 1080;
    launch.dpi = 400;
    Open(launch);
    NewGameFromHome(1);
    ArrangeLateGame();
    ASSERT_TRUE(WaitForFinish());
    TapFinish();
    // The back key in a pause between two steps: nothing moves while the pop-up is up;
    // resumed, the finish goes on.
    for (int f = 0; f < 120 && Pops().empty(); ++f) {
        app().Back();
        app().RunFrames(1);
    }
    ASSERT_EQ(Pops(), Names{"PausePop"});
    const auto paused = Board();
    app().RunSeconds(2);
    EXPECT_EQ(Board(), paused);
    TapObj("PausePop/bg/btnResume");
    app().RunSeconds(5);
    EXPECT_EQ(Page(), "WinPop");
    TapObj("WinPop/bg/btnMenu");
    app().RunSeconds(0.5);

    // Killed mid-finish: the store holds a board a player could have reached, and the
    // continued game can be finished again.
    NewGameFromHome(1);
    ArrangeLateGame();
    ASSERT_TRUE(WaitForFinish());
    TapFinish();
    app().RunSeconds(0.1);
    Relaunch();
    ASSERT_TRUE(GameData::Instance().IsContinue);
    TapObj("HomePage/bg/btnContinue");
    app().RunSeconds(0.5);
    EXPECT_TRUE(BoardIsWhole());
    EXPECT_TRUE(MarksAreTrue());
    EXPECT_TRUE(LastCardsAreFaceUp());
    if (page()->CollectionCardsList_1.size() < 104) {
        ASSERT_TRUE(WaitForFinish());
        TapFinish();
        app().RunSeconds(5);
    }
    EXPECT_EQ(Page(), "WinPop");
}

TEST_F(SolverFeatures, AfterALossTheWinningLineIsWatchedAndNothingIsCounted) {
    // A deal the solver wins; the game on the table then lost: nothing moves, and the hint
    // says so.
    GamePage::RequestDeal(11);
    NewGameFromHome(1);
    Arrange({"S2 SK SA", "S4 SQ S3", "S6 SJ S5", "S8 S10 S7", "S9", "H2 HK HA", "H4 HQ H3",
             "H6 HJ H5", "H8 H10 H7", "H9"},
            "", 6);
    const PlayerData before = PlayerData::Instance();
    TapObj("GamePage/BackContainer/bg/btnHint");
    ASSERT_EQ(Pops(), Names{"GameOverPop"});
    // The answer comes within a few frames for this deal: until then the line says so.
    const std::string first = LabelText("GameOverPop/bg/winnableLabel");
    EXPECT_TRUE(first == "Could this deal be won? Looking..." ||
                first == "This deal could be won from its start.")
        << first;
    app().RunSeconds(0.5);
    for (int f = 0; f < 60 * 8 && !Shown("GameOverPop/bg/btnWatch"); ++f)
        app().RunFrames(1);
    ASSERT_TRUE(Shown("GameOverPop/bg/btnWatch"));
    EXPECT_EQ(LabelText("GameOverPop/bg/winnableLabel"), "This deal could be won from its start.");
    const auto afterLoss = Board();

    TapObj("GameOverPop/bg/btnWatch");
    app().RunSeconds(1);
    EXPECT_TRUE(Pops().empty());
    EXPECT_TRUE(page()->Watching());
    EXPECT_TRUE(page()->CollectionCardsList_1.empty()) << "the deal dealt again from its start";
    EXPECT_TRUE(page()->StepActions->empty());
    for (int f = 0; f < 60 * 400 && Pops().empty(); ++f)
        app().RunFrames(1);
    ASSERT_EQ(Pops(), Names{"GameOverPop"}) << "back to the lost game's pop-up";
    EXPECT_FALSE(page()->Watching());
    EXPECT_EQ(Board(), afterLoss);
    EXPECT_TRUE(Shown("GameOverPop/bg/btnWatch"));
    const PlayerData& after = PlayerData::Instance();
    EXPECT_EQ(after.OnePairWonCounts, before.OnePairWonCounts);
    EXPECT_EQ(after.OnePairPlayCounts, before.OnePairPlayCounts);
    EXPECT_EQ(after.OnePairWinningStreak, before.OnePairWinningStreak);
    EXPECT_EQ(after.OnePairHighScore, before.OnePairHighScore);

    // Killed while watching: the store keeps the lost game, as a kill after the loss would.
    TapObj("GameOverPop/bg/btnWatch");
    app().RunSeconds(6);
    ASSERT_TRUE(page()->Watching());
    Relaunch();
    ASSERT_TRUE(GameData::Instance().IsContinue);
    TapObj("HomePage/bg/btnContinue");
    app().RunSeconds(0.5);
    EXPECT_EQ(Board(), afterLoss);
    EXPECT_EQ(PlayerData::Instance().OnePairWonCounts, before.OnePairWonCounts);
}
