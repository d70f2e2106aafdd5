/*
 * Lays out boards by text and checks which moves the hint search lists, how repeated presses step
 * through them, and what a press does when there are none. The parameterised cases call the search
 * directly and compare its list; the other two tests go through the button handler, where the
 * mask, the selection, the target's highlight and the sounds can be observed as well.
 */
#include "data/GameData.h"
#include "table/ScaleEff.h"
#include "table/TableFixture.h"

namespace {

// One board and the exact list expected from it. Each hint is a source column and a target column,
// counted from 0.
struct HintCase {
    const char* name;
    std::array<std::string, 10> columns;
    std::vector<HintObj> hints;
};

// What gtest shows of the parameter (its bytes otherwise).
void PrintTo(const HintCase& c, std::ostream* out) {
    *out << c.name;
}

class HintListTest : public TableTest, public ::testing::WithParamInterface<HintCase> {};

}  // namespace

// The vectors are compared element by element, so a right set of hints in the wrong order fails
// too.
TEST_P(HintListTest, ListsTheUsefulMovesBySourceThenTarget) {
    Open();
    Arrange(GetParam().columns);
    page()->OperateHint();
    EXPECT_EQ(page()->HintObjList, GetParam().hints);
}

// In the first case D8 D7 in column 1 fits S9 in column 6, hence {1, 6}. In the third, H10 cannot
// go on H8 but the run's H7 can, and the run below HK grows: {4, 0}. The last lists one hint for
// each empty column, since moving H9 uncovers s5; a card with nothing beneath it gains nothing
// there. Case names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Hints, HintListTest,
    ::testing::Values(HintCase{"WholeRunOntoRankPlusOne",
                               {"SK", "s3 D8 D7", "HK", "CK", "DK", "SK", "S9", "HK", "CK", "DK"},
                               {{1, 6}}},
                      HintCase{"NothingForALoneRunAndAnEmptyColumn",
                               {"C5", "H5", "D5", "CQ", "S5", "H5", "D5", "C5", "", "S5"},
                               {}},
                      HintCase{"PartialOntoASameSuitRunHeadedByAKing",
                               {"HK HQ HJ H10 H9 H8", "CK", "DK", "SK", "s2 H10 H9 H8 H7", "CK",
                                "DK", "SK", "CK", "DK"},
                               {{4, 0}}},
                      // H10 H9 H8 H7 would give H7 to H8, but that run has no King on top.
                      HintCase{"NoPartialOntoASameSuitRunWithoutAKing",
                               {"s5 HQ HJ H10 H9 H8", "C2", "D2", "S2", "s2 H10 H9 H8 H7", "C2",
                                "D2", "S2", "C2", "D2"},
                               {}},
                      // The whole King-headed run HK..H7 would give its H7 to the other
                      // King's H8 and could be sent back again: no hint either way.
                      HintCase{"NoPartialOfAKingHeadedRunOntoAnother",
                               {"HK HQ HJ H10 H9 H8", "CK", "DK", "SK", "s2 HK HQ HJ H10 H9 H8 H7",
                                "CK", "DK", "SK", "CK", "DK"},
                               {}},
                      // H10 H9 H8 has no card that fits on the H8 of the King's run.
                      HintCase{"NoPartialWhenNoCardOfTheRunFits",
                               {"HK HQ HJ H10 H9 H8", "CK", "DK", "SK", "s2 H10 H9 H8", "CK", "DK",
                                "SK", "CK", "DK"},
                               {}},
                      HintCase{"CoveredRunOntoEmptyColumns",
                               {"s5 H9", "", "", "SK", "DK", "CK", "HK", "SK", "DK", "CK"},
                               {{0, 1}, {0, 2}}}),
    [](const ::testing::TestParamInfo<HintCase>& param) { return std::string(param.param.name); });

// D8 fits both H9 in column 2 and S9 in column 3, which gives exactly two hints to cycle through.
TEST_F(TableTest, HintPressesCycleThroughTheHintsAndLiftTheSource) {
    Open();
    Arrange({"D8", "SK", "s3 H9", "S9", "CK", "DK", "HK", "SK", "CK", "DK"});
    GamePage& p = *page();
    app().ClearSounds();
    p.OnHintRelease(nullptr);
    EXPECT_EQ(p.HintObjList, (std::vector<HintObj>{{0, 2}, {0, 3}}));
    EXPECT_TRUE(p.MaskShown(p.maskForCheck));
    EXPECT_EQ(SelectionText(), "D8");
    EXPECT_TRUE(Col(2).back()->IsChecking());
    EXPECT_GT(Col(2).back()->CurrentDepth(), 500);
    p.OnHintRelease(nullptr);
    EXPECT_EQ(p.currentHint, 1);
    EXPECT_TRUE(Col(3).back()->IsChecking());
    EXPECT_FALSE(Col(2).back()->IsChecking());
    // The depth must drop again once the hint moves on, or the old target would stay drawn among
    // the raised cards.
    EXPECT_LT(Col(2).back()->CurrentDepth(), 500);
    p.OnHintRelease(nullptr);
    // With two hints the third press wraps from 1 back to 0, so column 2 is the marked target
    // again for the tap below.
    EXPECT_EQ(p.currentHint, 0);
    EXPECT_EQ(app().Sounds(),
              (std::vector<std::string>{"hint", "select", "hint", "select", "hint", "select"}));
    // A tap on the target column then makes the suggested move.
    TapCard(Col(2).back());
    EXPECT_EQ(ColumnText(2), "s3 H9 D8");
    EXPECT_FALSE(p.MaskShown(p.maskForCheck));
}

// Ten lone Kings leave no move: no card ranks above a King and no column is empty. What the press
// does then depends on the stock alone.
TEST_F(TableTest, WithNoHintTheStockTopPulsesOrTheGameIsLost) {
    Open();
    CaptureScreens();
    Arrange({"SK", "HK", "CK", "DK", "SK", "HK", "CK", "DK", "SK", "HK"},
            "s1 s2 s3 s4 s5 s6 s7 s8 s9 s10");
    GamePage& p = *page();
    p.OnHintRelease(nullptr);
    EXPECT_TRUE(p.MaskShown(p.maskForCheck));
    EXPECT_TRUE(p.washedCardsList.back()->CardScaleEff->enabled());
    // While a deal is still possible the game must not be declared lost.
    EXPECT_EQ(gameOverShown, 0);
    p.CheckEffectSetFalse();
    EXPECT_FALSE(p.washedCardsList.back()->CardScaleEff->enabled());

    // The same columns without a stock: neither a move nor a deal remains, so the press ends the
    // game and leaves no mask up.
    Arrange({"SK", "HK", "CK", "DK", "SK", "HK", "CK", "DK", "SK", "HK"});
    page()->OnHintRelease(nullptr);
    EXPECT_EQ(gameOverShown, 1);
    EXPECT_FALSE(page()->MaskShown(page()->maskForCheck));
}
