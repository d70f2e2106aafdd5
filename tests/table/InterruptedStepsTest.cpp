// Steps that overlap or are cut short: a player's taps at the worst moment of each step,
// and the app paused and killed in the middle of one, leave a true board and true
// statistics.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "data/GameData.h"
#include "data/PlayerData.h"
#include "screens/ScreenFixture.h"
#include "table/GameConfig.h"
#include "table/GamePage.h"

namespace {

const std::array<std::string, 10> kLastRun = {
    "SK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2", "SA", "", "", "", "", "", "", "", ""};

class InterruptTest : public ScreenTest {
  public:
    using TableTest::app;
    using TableTest::TapStock;

    void SetUp() override {
        launch.dataDir = MakeTempDir();
        Open(launch);
    }
    void TearDown() override {
        ScreenTest::TearDown();
        std::filesystem::remove_all(launch.dataDir);
    }

    void ArrangeGame(const std::array<std::string, 10>& columns, const std::string& stock = "",
                     int runs = 0) {
        NewGameFromHome(1);
        Arrange(columns, stock, runs);
    }
    // The arrangement made whole, since only a whole board is continued: completed runs
    // on the foundation and the cards left over under the stock.
    void ArrangeWhole(const std::array<std::string, 10>& columns, const std::string& stock) {
        std::size_t n = Tokens(stock).size();
        for (const std::string& c : columns)
            n += Tokens(c).size();
        const int runs = std::min(7, static_cast<int>(104 - n) / 13);
        std::string under;
        for (std::size_t k = n + 13 * static_cast<std::size_t>(runs); k < 104; ++k)
            under += "D2 ";
        ArrangeGame(columns, under + stock, runs);
    }
    // The app saves as it goes to the background and is killed there; a fresh app on the
    // same store continues the game from the home page.
    void PauseKillAndContinue() {
        app().Pause();
        Open(launch);
        ASSERT_TRUE(Shown("HomePage/bg/btnContinue"));
        TapObj("HomePage/bg/btnContinue");
        app().RunFrames(1);
        ASSERT_NE(page(), nullptr);
    }
    void TapButton(const char* name) { TapObj(std::string("GamePage/BackContainer/bg/") + name); }
    void TapEmptyColumn(int c) {
        TapObj("GamePage/gameContainer/gameContainerGo/carddealPosition_" + std::to_string(c));
    }
    // Lifts the run of column `from` and taps column `to` (its last card).
    void Move(int from, int to) {
        TapCard(Col(from).back());
        if (Col(to).empty())
            TapEmptyColumn(to);
        else
            TapCard(Col(to).back());
    }
    ::testing::AssertionResult Settled() {
        if (page()->IsBusy()) return ::testing::AssertionFailure() << "the table is still busy";
        if (auto r = MarksAreTrue(); !r) return r;
        return LastCardsAreFaceUp();
    }

  protected:
    Launch launch;
};

// ---- the wait for the win screen ----

struct WinWaitTap {
    const char* name;
    std::function<void(InterruptTest&)> tap;
};

// What gtest shows of the parameter (its bytes otherwise).
void PrintTo(const WinWaitTap& c, std::ostream* out) {
    *out << c.name;
}

class WinWaitTest : public InterruptTest, public ::testing::WithParamInterface<WinWaitTap> {};

TEST_P(WinWaitTest, TakesNoInputAndTheWinScreenRecordsTheWinAsPlayed) {
    ArrangeGame(kLastRun, "", 7);
    Move(1, 0);  // the ace completes the eighth run: -1, then +100
    app().RunSeconds(0.2 + 0.5);
    GetParam().tap(*this);
    app().RunSeconds(2);

    EXPECT_EQ(Page(), "WinPop");
    EXPECT_TRUE(Pops().empty()) << "neither the pause nor the game-over pop-up";
    const PlayerData& p = PlayerData::Instance();
    EXPECT_EQ(p.OnePairWonCounts, 1);
    EXPECT_EQ(p.OnePairWinningStreak, 1);
    EXPECT_EQ(p.OnePairHighScore, 599);
    EXPECT_EQ(LabelText("WinPop/bg/Score"), "599");
    EXPECT_FALSE(GameData::Instance().IsContinue);
}

INSTANTIATE_TEST_SUITE_P(
    Taps, WinWaitTest,
    ::testing::Values(WinWaitTap{"Undo", [](InterruptTest& test) { test.TapButton("btnPopStep"); }},
                      WinWaitTap{"Hint", [](InterruptTest& test) { test.TapButton("btnHint"); }},
                      WinWaitTap{"Pause", [](InterruptTest& test) { test.TapButton("btnPause"); }},
                      WinWaitTap{"BackKey", [](InterruptTest& test) { test.app().Back(); }}),
    [](const ::testing::TestParamInfo<WinWaitTap>& param) {
        return std::string(param.param.name);
    });

TEST_F(InterruptTest, AnAppKilledDuringTheWinWaitHasRecordedTheWin) {
    ArrangeGame(kLastRun, "", 7);
    Move(1, 0);
    app().RunSeconds(0.2 + 0.5);
    app().Pause();
    EXPECT_EQ(Page(), "WinPop") << "as if the wait had run out";
    Open(launch);
    const PlayerData& p = PlayerData::Instance();
    EXPECT_EQ(p.OnePairWonCounts, 1);
    EXPECT_EQ(p.OnePairWinningStreak, 1);
    EXPECT_EQ(p.OnePairHighScore, 599);
    EXPECT_FALSE(GameData::Instance().IsContinue);
    EXPECT_FALSE(Shown("HomePage/bg/btnContinue")) << "no empty table to continue";
}

// ---- saving in the middle of a step ----

struct MidStep {
    const char* name;
    std::array<std::string, 10> columns;
    std::string stock;
    std::function<void(InterruptTest&)> act;  // the taps that start the step
    double pauseAfter;                        // seconds into the step
};

// What gtest shows of the parameter (its bytes otherwise).
void PrintTo(const MidStep& c, std::ostream* out) {
    *out << c.name;
}

class MidStepTest : public InterruptTest, public ::testing::WithParamInterface<MidStep> {};

TEST_P(MidStepTest, AGameSavedMidStepContinuesAsTheStepWouldHaveLeftIt) {
    const MidStep& c = GetParam();
    // What the player sees after waiting.
    ArrangeWhole(c.columns, c.stock);
    c.act(*this);
    app().RunSeconds(3);
    ASSERT_TRUE(Settled());
    auto undoText = [this] {
        std::vector<std::string> out;
        for (const StepAction& s : *page()->StepActions)
            out.push_back(s.ToString());
        return out;
    };
    const auto waited = Board();
    const int score = GameData::Instance().score, steps = GameData::Instance().steps;
    const auto undo = undoText();

    ASSERT_TRUE(BoardIsWhole());
    Open(launch);
    ArrangeWhole(c.columns, c.stock);
    c.act(*this);
    app().RunSeconds(c.pauseAfter);
    ASSERT_TRUE(page()->IsBusy()) << "the pause falls inside the step";
    PauseKillAndContinue();
    EXPECT_EQ(Board(), waited);
    EXPECT_TRUE(BoardIsWhole());
    EXPECT_TRUE(Settled());
    EXPECT_EQ(GameData::Instance().score, score);
    EXPECT_EQ(GameData::Instance().steps, steps);
    EXPECT_EQ(undoText(), undo);
    for (std::size_t k = 0; k < page()->washedCardsList.size(); ++k) {
        const engine::Vec3 at = page()->washedCardsList[k]->CurentPosition();
        EXPECT_FLOAT_EQ(at.y, GamePage::StockY()) << "stock card " << k;
        EXPECT_GE(at.x, 255) << "stock card " << k;
    }
    // And it plays on: the stock deals and every step undoes.
    if (page()->washedCardsList.size() >= 10) {
        TapStock();
        app().RunSeconds(1.5);
        EXPECT_TRUE(Settled());
    }
    for (int guard = 0; guard < 20 && !page()->StepActions->empty(); ++guard) {
        TapButton("btnPopStep");
        app().RunSeconds(1);
    }
    EXPECT_TRUE(page()->StepActions->empty());
    EXPECT_TRUE(MarksAreTrue());
}

// Face-down cards under each column, so dealt and uncovered cards matter.
const std::array<std::string, 10> kDealBoard = {"c2 D9", "c3 H4", "c4 S8", "c5 DJ",  "c6 C10",
                                                "c7 H2", "c8 S5", "c9 D6", "c10 H8", "cJ SQ"};
// A King-to-two run over a face-down card; the ace lies on column 1.
const char* const kRun = "h5 SK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2";
const std::array<std::string, 10> kRunBoard = {kRun, "c2 SA", "D4", "D5",  "D6",
                                               "D7", "D8",    "D9", "D10", "DJ"};
// The same, with the ace still in the stock.
std::array<std::string, 10> DealCompletesRun() {
    auto board = kRunBoard;
    board[1] = "c2 D9";
    return board;
}

void TapTheStock(InterruptTest& t) {
    t.TapStock();
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MidStepTest,
    ::testing::Values(MidStep{"StockDeal", kDealBoard,
                              "H3 H3 H3 H3 H3 H3 H3 H3 H3 H3 C3 C4 C5 C6 C7 C8 C9 CA "
                              "C2 DA",
                              TapTheStock, 0.3},
                      MidStep{"StockDealThatCompletesARun", DealCompletesRun(),
                              "H3 H3 H3 H3 H3 H3 H3 H3 H3 SA", TapTheStock, 0.3},
                      MidStep{"RemovalAfterAStockDeal", DealCompletesRun(),
                              "H3 H3 H3 H3 H3 H3 H3 H3 H3 SA", TapTheStock, 0.7 + 0.2},
                      MidStep{"SettleOfAMoveThatCompletesARun", kRunBoard, "",
                              [](InterruptTest& test) { test.Move(1, 0); }, 0.1},
                      MidStep{"RemovalAfterAMove", kRunBoard, "",
                              [](InterruptTest& test) { test.Move(1, 0); }, 0.2 + 0.2},
                      MidStep{"FlipAfterAMoveToAnEmptyColumn",
                              {"c2 D9", "h3 S5", "", "c5 DJ", "c6 C10", "c7 H2", "c8 S4", "c9 D6",
                               "cJ H8", "cQ SQ"},
                              "",
                              [](InterruptTest& test) { test.Move(1, 2); },
                              0.04},
                      MidStep{"UndoneStockDealFlyingHome", kDealBoard,
                              "H3 H3 H3 H3 H3 H3 H3 H3 H3 H3 DA",
                              [](InterruptTest& test) {
                                  test.TapStock();
                                  test.app().RunSeconds(1);
                                  test.TapButton("btnPopStep");
                              },
                              0.2},
                      MidStep{"UndoOfARemovalBeforeItsMoveIsUndone", kRunBoard, "",
                              [](InterruptTest& test) {
                                  test.Move(1, 0);
                                  test.app().RunSeconds(1);
                                  test.TapButton("btnPopStep");
                              },
                              0.2}),
    [](const ::testing::TestParamInfo<MidStep>& param) { return std::string(param.param.name); });

TEST_F(InterruptTest, ABoardStoredMidStepByAnEarlierBuildIsRepairedWhenContinued) {
    // As such a build saved it: a completed run still in its column, a face-down last card.
    auto board = kRunBoard;
    board[0] += " SA";
    board[1] = "c2 s9";
    ArrangeWhole(board, "");
    PauseKillAndContinue();
    app().RunSeconds(1);
    EXPECT_EQ(ColumnText(0), "H5");
    EXPECT_EQ(ColumnText(1), "c2 S9");
    EXPECT_EQ(page()->CollectionCardsList_1.size() % 13, 0u);
    EXPECT_EQ(GameData::Instance().score, 600);
    EXPECT_TRUE(BoardIsWhole());
    EXPECT_TRUE(Settled());
}

// ---- marks and faces ----

TEST_F(InterruptTest, ARunTappedWhileAnUndoneDealFliesHomeStaysARun) {
    ArrangeGame({"H9 S7 S6", "H10", "D2", "D2", "D2", "D2", "D2", "D2", "D2", "D2"},
                "D3 D3 D3 D3 D3 D3 D3 D3 D3 S5");
    TapStock();
    app().RunSeconds(1);
    ASSERT_EQ(ColumnText(0), "H9 S7 S6 S5");
    TapButton("btnPopStep");
    app().RunSeconds(0.1);
    TapCard(Col(0).back());  // before column 0's card is halfway home
    app().RunSeconds(0.3);
    TapCard(Col(1).back());
    TapCard(Col(0).back());
    TapCard(Col(1).back());
    app().RunSeconds(1);
    EXPECT_EQ(ColumnText(0), "H9 S7 S6") << "the broken run H9 S7 S6 never moves as one";
    EXPECT_EQ(SelectionText(), "H10") << "the last tap lifts column 1's run";
    page()->CancelSelectedCardList(true);
    EXPECT_TRUE(Settled());

    // Even a run lifted during the flight (the rules let it) is marked afresh when put back.
    GamePage& p = *page();
    TapStock();
    app().RunSeconds(1);
    TapButton("btnPopStep");
    app().RunSeconds(0.1);
    p.SelectedCardColumn = 0;
    p.RefreshSelected(false);
    ASSERT_EQ(SelectionText(), "S7 S6");
    app().RunSeconds(0.5);
    p.CancelSelectedCardList(true);
    EXPECT_EQ(p.AbleToMove(0), 1);
    EXPECT_TRUE(Settled());
}

TEST_F(InterruptTest, AnUndoDuringTheFlipOfAnUncoveredCardLeavesItFaceDown) {
    const std::array<std::string, 10> board = {"", "h3 S5", "", "", "", "", "", "", "", ""};
    ArrangeGame(board);
    Move(1, 2);
    app().RunSeconds(0.04);
    TapButton("btnPopStep");  // the table takes no tap while the card turns
    app().RunSeconds(0.5);
    EXPECT_EQ(ColumnText(1), "H3");
    EXPECT_EQ(ColumnText(2), "S5");
    EXPECT_TRUE(Settled());

    // An undo that comes in anyway cancels the flip instead of being undone by it.
    Arrange(board);
    Move(1, 2);
    app().RunSeconds(0.04);
    page()->OnPopStepRelease(nullptr);
    app().RunSeconds(0.5);
    EXPECT_EQ(ColumnText(1), "h3 S5");
    EXPECT_TRUE(Col(1).front()->CardBackSprite->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(Col(1).front()->CardBackSprite->gameObject()->localScale.x, 1);
    EXPECT_TRUE(Settled());
}

TEST_F(InterruptTest, AReplayChosenWhileTheLosingMoveSettlesDealsUndisturbed) {
    ArrangeGame({"S3", "h9 S2", "S5", "S7", "HJ", "SK", "H5", "H7", "D5", "DK"});
    Move(1, 0);
    ASSERT_EQ(Pops(), Names{"GameOverPop"});
    TapObj("GameOverPop/bg/btnReplayTheSameGame");
    app().RunSeconds(1);
    TapStock();  // the old move's timer must not open the table during the deal
    app().RunSeconds(4);
    EXPECT_EQ(page()->washedCardsList.size(), 50u);
    EXPECT_EQ(GameData::Instance().steps, 0);
    EXPECT_TRUE(BoardIsWhole());
    EXPECT_TRUE(Settled());
}

TEST_F(InterruptTest, AReplayOnTheSamePageLaysItsDealOutWithTheUsualSpacing) {
    ArrangeGame({"s2 s3 s4 s5 s6 s7 s8 s9 s10 sJ sQ SK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3"});
    ASSERT_LT(page()->PokerCardList_Deal_ParaList[0].showDescendingShow,
              GameConfig::DealDescendingShowSpace)
        << "the long column is pressed together";
    TapButton("btnPause");
    TapObj("PausePop/bg/btnReplay");
    app().RunSeconds(4.5);
    for (const PokerCardList_Deal_Para& para : page()->PokerCardList_Deal_ParaList) {
        EXPECT_FLOAT_EQ(para.notShowSpace, GameConfig::DealNotShowSpace);
        EXPECT_FLOAT_EQ(para.showSpace, GameConfig::DealShowSpace);
        EXPECT_FLOAT_EQ(para.showDescendingShow, GameConfig::DealDescendingShowSpace);
    }
}

}  // namespace
