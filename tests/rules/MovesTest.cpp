/*
 * Checks the rules of the move engine: which part of a run may be lifted, which part a target
 * takes, and what is recorded for it. The tests lift a run by selecting a column and calling
 * RefreshSelected, hand it to CardsFromSelectedToPlayPool, and then clear the selection
 * themselves. Score, steps and the undo list are shared with the game data and page, so they show
 * whether a move was counted. Completed runs are tested both as a plain query and through the
 * delayed collection that follows a move.
 */
#include "data/GameData.h"
#include "table/TableFixture.h"

namespace {

// Columns not named in a case stay empty strings, so a case lists just the ones it needs. The undo
// step reads source_target_count_turned: "0_1_2_True" is two cards from column 0 to column 1 with
// the card above turned up.
struct MoveCase {
    const char* name;
    std::array<std::string, 10> columns;
    int source, target;
    bool result;
    std::string sourceAfter, targetAfter;
    std::string undoStep;  // "" when none recorded
};

// What gtest shows of the parameter (its bytes otherwise).
void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

class MoveTableTest : public TableTest, public ::testing::WithParamInterface<MoveCase> {};

}  // namespace

// Lifts the movable run of `source` and puts it on `target` through the move engine.
TEST_P(MoveTableTest, PutsThePartOfTheRunThatFits) {
    const MoveCase& m = GetParam();
    Open();
    Arrange(m.columns);
    GamePage& p = *page();
    p.SelectedCardColumn = m.source;
    p.RefreshSelected(true);
    ASSERT_FALSE(p.SelectedCardsList.empty());
    const bool result = p.CardsFromSelectedToPlayPool(m.target, true);
    // By now the engine has put any refused cards back into the source column, so clearing the
    // list loses none of them.
    p.SelectedCardsList.clear();
    Settle(0.5);
    EXPECT_EQ(result, m.result);
    EXPECT_EQ(ColumnText(m.source), m.sourceAfter);
    EXPECT_EQ(ColumnText(m.target), m.targetAfter);
    EXPECT_EQ(p.StepActions->empty() ? "" : p.StepActions->back().ToString(), m.undoStep);
    // A recorded step costs one point of the starting 500 and adds one to the step count; a
    // refused move changes neither.
    const bool counted = !m.undoStep.empty();
    EXPECT_EQ(GameData::Instance().score, counted ? 499 : 500);
    EXPECT_EQ(GameData::Instance().steps, counted ? 1 : 0);
    std::size_t total = 0;
    for (const std::string& column : m.columns)
        total += Tokens(column).size();
    EXPECT_TRUE(BoardIsWhole(total));
}

// In the first case D7 takes S6 out of the run S8 S7 S6, and the other two return. s3 is still
// covered by them, so its step ends in False.
INSTANTIATE_TEST_SUITE_P(
    Legality, MoveTableTest,
    ::testing::Values(
        MoveCase{"PartialOntoOtherSuit",
                 {"s3 S8 S7 S6", "C9 D7"},
                 0,
                 1,
                 true,
                 "s3 S8 S7",
                 "C9 D7 S6",
                 "0_1_1_False"},
        MoveCase{"NoCardOfTheWantedRank", {"S8 S7", "D10"}, 0, 1, false, "S8 S7", "D10", ""},
        // S7 would fit D8, but H9 breaks the run: only S6 is lifted.
        MoveCase{"TheRunStopsAtASuitBreak", {"S7 H9 S6", "D8"}, 0, 1, false, "S7 H9 S6", "D8", ""},
        MoveCase{"WholeRunOntoEmptyTurnsTheCardAbove",
                 {"h4 S8 S7", ""},
                 0,
                 1,
                 true,
                 "H4",
                 "S8 S7",
                 "0_1_2_True"},
        MoveCase{"LeavingTheSourceEmpty", {"", "H9", "S8"}, 2, 1, true, "", "H9 S8", "2_1_1_False"},
        MoveCase{"WholeRunOntoACardTurnsTheCardAbove",
                 {"d2 H6 H5", "C7"},
                 0,
                 1,
                 true,
                 "D2",
                 "C7 H6 H5",
                 "0_1_2_True"},
        MoveCase{
            "AnySuitOntoRankPlusOne", {"SK H5", "C6"}, 0, 1, true, "SK", "C6 H5", "0_1_1_False"}),
    [](const ::testing::TestParamInfo<MoveCase>& param) { return std::string(param.param.name); });

TEST_F(TableTest, ASuitBreakEndsTheMovableRun) {
    Open();
    Arrange({"S9 S8 H7"});
    // The value is the index of the first movable card, not a number of cards: H7 sits at index 2.
    // Pressing S9 at index 0 therefore lifts H7 alone.
    EXPECT_EQ(page()->AbleToMove(0), 2);
    page()->SelectedCardColumn = 0;
    page()->OnPlayerSelected(Col(0)[0]);
    EXPECT_EQ(SelectionText(), "H7");
    EXPECT_EQ(ColumnText(0), "S9 S8");
}

TEST_F(TableTest, ALiftedRunGoesBackIntoItsOwnEmptiedColumnWithoutAStep) {
    Open();
    Arrange({"S9 S8", "H3"});
    GamePage& p = *page();
    p.SelectedCardColumn = 0;
    p.RefreshSelected(true);
    ASSERT_TRUE(Col(0).empty());
    EXPECT_TRUE(p.CardsFromSelectedToPlayPool(0, true));
    p.SelectedCardsList.clear();
    EXPECT_EQ(ColumnText(0), "S9 S8");
    EXPECT_TRUE(p.StepActions->empty());
    EXPECT_EQ(GameData::Instance().score, 500);
    EXPECT_EQ(GameData::Instance().steps, 0);
}

TEST_F(TableTest, AMoveThatCompletesARunRemovesItAfterTheSettle) {
    Open();
    Arrange({"h5 CK CQ CJ C10 C9 C8 C7 C6 C5 C4 C3 C2", "S9 CA"});
    GamePage& p = *page();
    app().ClearSounds();
    p.SelectedCardColumn = 1;
    p.RefreshSelected(true);
    ASSERT_TRUE(p.CardsFromSelectedToPlayPool(0, true));
    p.SelectedCardsList.clear();
    // The number of the column waiting to be collected; it goes back to -1 once the run has been
    // taken.
    EXPECT_EQ(p.MoveCanCollect, 0);
    EXPECT_TRUE(p.IsBusy());
    app().RunSeconds(0.15);
    EXPECT_EQ(p.CollectionCardsList_1.size(), 0u);
    app().RunSeconds(0.1);
    ASSERT_EQ(p.CollectionCardsList_1.size(), 13u);
    EXPECT_EQ(CardText(p.CollectionCardsList_1.front()), "CA");
    EXPECT_EQ(CardText(p.CollectionCardsList_1.back()), "CK");
    EXPECT_EQ(p.MoveCanCollect, -1);
    // The move costs 1 and the completed run earns 100, which gives 599. Collecting adds an undo
    // step of its own but does not raise the step count.
    EXPECT_EQ(GameData::Instance().score, 500 - 1 + 100);
    EXPECT_EQ(GameData::Instance().steps, 1);
    ASSERT_EQ(p.StepActions->size(), 2u);
    EXPECT_EQ(p.StepActions->back().ToString(), "0_11_13_True");
    EXPECT_TRUE(p.IsBusy());
    // The recorded step already says True although h5 is still face down; the card turns up during
    // the next half second.
    EXPECT_EQ(ColumnText(0), "h5");
    app().RunSeconds(0.5);
    EXPECT_FALSE(p.IsBusy());
    EXPECT_EQ(ColumnText(0), "H5");
    const auto sounds = app().Sounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "collect"), sounds.end());
    for (const PokerCard* c : p.CollectionCardsList_1) {
        EXPECT_EQ(c->CardColumn, 11);
        EXPECT_TRUE(c->CollectOrNot);
        EXPECT_FLOAT_EQ(Pos(c).x, 352);
    }
}

TEST_F(TableTest, OnlyAFullKingToAceRunCounts) {
    struct Case {
        const char* column;
        bool complete;
    };
    // The last case has thirteen spades ending in an ace, so counting cards and comparing suits is
    // not enough: each rank must follow the one before.
    const Case cases[] = {
        {"s4 SK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2 SA", true},  // King under a face-down card
        {"SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2 SA", false},       // twelve cards
        {"HK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2 SA", false},    // another suit's King
        {"sK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2 SA", false},    // the King face down
        {"SQ SJ S10 S9 S8 S7 S7 S6 S5 S4 S3 S2 SA", false},    // a seven dealt on a seven
    };
    Open();
    for (const Case& c : cases) {
        Arrange({c.column});
        EXPECT_EQ(page()->HasCompletedRun(0), c.complete) << c.column;
    }
}
