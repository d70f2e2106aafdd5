// One-tap moves: a tap on a face-up card sends its run where a double tap would send it, on
// a table of boards played both ways; with no such place the run only lifts, and a tap on a
// target or a drag still moves it.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/GameData.h"
#include "data/PlayOptions.h"
#include "table/TableFixture.h"

namespace {

struct Board10 {
    const char* name;
    std::array<std::string, 10> columns;
    int column;             // the column of the card tapped
    int index;              // and its index in it (-1: the last)
    const char* selection;  // what is left lifted
    int target;             // the column the run went to, or -1
    const char* targetAfter;
};

// What gtest shows of the parameter (its bytes otherwise).
void PrintTo(const Board10& c, std::ostream* out) {
    *out << c.name;
}

class OneTapTest : public TableTest, public ::testing::WithParamInterface<Board10> {
  protected:
    void TapTheCard() {
        const Board10& b = GetParam();
        const auto& col = Col(b.column);
        const PokerCard* card = b.index < 0 ? col.back() : col[static_cast<std::size_t>(b.index)];
        TapCard(card);
    }
    // On the column's last card: the second tap of a double tap on a card above the run
    // may land on the lifted run, which covers more of the card once raised.
    void DoubleTapTheColumn() {
        const PokerCard* card = Col(GetParam().column).back();
        app().DoubleTap(Pos(card).x, Pos(card).y);
    }
};

}  // namespace

TEST_P(OneTapTest, ATapDoesWhatADoubleTapDoes) {
    const Board10& b = GetParam();
    Open();
    Arrange(b.columns);
    DoubleTapTheColumn();
    Settle(0.6);
    const auto byDoubleTap = Board();

    Open();
    PlayOptions::Instance().OneTapMove = true;
    Arrange(b.columns);
    app().ClearSounds();
    TapTheCard();
    Settle(0.6);
    EXPECT_EQ(Board(), byDoubleTap);
    EXPECT_EQ(SelectionText(), b.selection);
    const auto sounds = app().Sounds();
    const bool put = std::find(sounds.begin(), sounds.end(), "put") != sounds.end();
    if (b.target >= 0) {
        EXPECT_EQ(ColumnText(b.target), b.targetAfter);
        EXPECT_EQ(page()->StepActions->size(), 1u);
        EXPECT_EQ(GameData::Instance().score, 499);
        EXPECT_TRUE(put) << "a tap's move sounds as a tap's move does";
    } else {
        EXPECT_TRUE(page()->StepActions->empty());
        EXPECT_FALSE(put);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, OneTapTest,
    ::testing::Values(Board10{"TheLowestOfTwoSameSuitColumns",
                              {"s5 C7 C6", "D2", "D2", "C8", "D2", "D2", "C8", "D2", "D2", "D2"},
                              0,
                              1,
                              "",
                              3,
                              "C8 C7 C6"},
                      Board10{"NeverAnotherSuit",
                              {"s5 C7", "D8", "H8", "S8", "D2", "D2", "D2", "D2", "D2", "D2"},
                              0,
                              -1,
                              "C7",
                              -1,
                              ""},
                      Board10{"NeverAnEmptyColumn",
                              {"s5 SK", "", "", "D2", "D2", "D2", "D2", "D2", "D2", "D2"},
                              0,
                              -1,
                              "SK",
                              -1,
                              ""},
                      Board10{"AGreyCardLiftsTheRunBelowIt",
                              {"s2 D9 H8 H7", "D2", "D2", "D2", "D2", "S9", "H9", "D2", "D2", "D2"},
                              0,
                              1,
                              "",
                              6,
                              "H9 H8 H7"},
                      Board10{
                          "TheWholeRun",
                          {"D2", "D2", "D2", "D2", "DQ", "s4 HJ H10 H9", "D2", "HQ", "D2", "D2"},
                          5,
                          2,
                          "",
                          7,
                          "HQ HJ H10 H9"}),
    [](const ::testing::TestParamInfo<Board10>& param) { return std::string(param.param.name); });

TEST_F(TableTest, WithOneTapALiftedRunStillGoesWhereItIsTappedOrDragged) {
    Open();
    PlayOptions::Instance().OneTapMove = true;
    Arrange({"s5 C7", "D8", "H8", "S8", "D2", "D2", "D2", "D2", "D2", "D2"});
    TapCard(Col(0).back());
    ASSERT_EQ(SelectionText(), "C7") << "no club 8: the run only lifts";
    TapCard(Col(2).back());
    Settle(0.6);
    EXPECT_EQ(ColumnText(2), "H8 C7");

    const engine::Vec3 from = Pos(Col(2).back());
    app().Drag(from.x, from.y, GamePage::ColumnPoint(3).x, from.y, 12);
    Settle(0.6);
    EXPECT_EQ(ColumnText(3), "S8 C7");
    EXPECT_EQ(ColumnText(2), "H8");
    EXPECT_EQ(SelectionText(), "");
}
