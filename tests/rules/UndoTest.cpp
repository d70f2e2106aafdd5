/*
 * Covers taking back moves, stock deals and run removals through OnPopStepRelease. The tests make
 * a step, press undo, let the cards travel, and compare the board with the one before. Undo pops
 * entries from StepActions, and one press may take several when a removal followed the move or
 * deal. The press itself counts as a step, so steps rise while the board goes back.
 */
#include "data/GameData.h"
#include "table/TableFixture.h"

TEST_F(TableTest, UndoingAMoveTurnsTheExposedCardDownAgain) {
    Open();
    Arrange({"", "", "h3 S5", "", "H6"});
    GamePage& p = *page();
    p.SelectedCardColumn = 2;
    p.OnPlayerSelected(Col(2).back());
    p.OnPlayerReleased(-1, 4);
    Settle(0.5);
    ASSERT_EQ(ColumnText(2), "H3");
    ASSERT_EQ(ColumnText(4), "H6 S5");
    app().ClearSounds();
    p.OnPopStepRelease(nullptr);
    Settle(0.5);
    EXPECT_EQ(ColumnText(2), "h3 S5");
    EXPECT_EQ(ColumnText(4), "H6");
    // The move and the undo cost one point each: 500 - 1 - 1.
    EXPECT_EQ(GameData::Instance().score, 498);
    EXPECT_EQ(GameData::Instance().steps, 2);
    EXPECT_TRUE(p.StepActions->empty());
    EXPECT_EQ(app().Sounds(), std::vector<std::string>{"undo"});
    // The covering card closes up to the narrower gap that follows a face-down card, measured from
    // the column's top at 49.
    EXPECT_FLOAT_EQ(Pos(Col(2)[1]).y, 49 - p.PokerCardList_Deal_ParaList[2].notShowSpace);
    EXPECT_FALSE(Col(2)[0]->CardBackBoxCollider2D->enabled());
    // Its back shows whole: the flip that turned it up left nothing to narrow it later.
    const engine::GameObject* back = Col(2)[0]->CardBackSprite->gameObject();
    EXPECT_TRUE(back->activeSelf());
    EXPECT_EQ(back->localScale, engine::Vec3::One());
}

TEST_F(TableTest, UndoingAStockDealReturnsTheCardsSoTheNextDealRepeatsIt) {
    Open();
    StartGame(2);
    GamePage& p = *page();
    const auto before = Board();
    TapStock();
    Settle(1);
    const auto dealt = Board();
    p.OnPopStepRelease(nullptr);
    // Column 9's card leaves first and lands on the stock first.
    Settle(0.05);
    // Forty cards stayed in the stock, so index 40 is the slot of the first card to come back. A
    // CardColumn of -2 marks a card in the stock.
    EXPECT_EQ(p.washedCardsList[40]->CardColumn, -2);
    Settle(1);
    EXPECT_EQ(Board(), before);
    EXPECT_FLOAT_EQ(Pos(p.washedCardsList.back()).x, 259);
    EXPECT_TRUE(BoardIsWhole());
    TapStock();
    Settle(1);
    // An equal board proves the cards went back in their old order; a reversed return would deal
    // them to other columns.
    EXPECT_EQ(Board(), dealt);
    // Deal, undo and second deal make three steps at a point each.
    EXPECT_EQ(GameData::Instance().steps, 3);
    EXPECT_EQ(GameData::Instance().score, 497);
}

TEST_F(TableTest, UndoingARemovalTakesBackItsPointsAndThenTheCompletingMove) {
    // The card above the run: turned up by the removal, so face down again after the undo;
    // or face up all along, and so it stays.
    for (const std::string above : {"h5", "H5"}) {
        Open();
        const std::string run = "CK CQ CJ C10 C9 C8 C7 C6 C5 C4 C3 C2";
        Arrange({above + " " + run, "S9 CA"});
        GamePage& p = *page();
        p.SelectedCardColumn = 1;
        p.OnPlayerSelected(Col(1).back());
        p.OnPlayerReleased(-1, 0);
        Settle(1);
        ASSERT_EQ(p.CollectionCardsList_1.size(), 13u);
        // 500 - 1 for the move + 100 for the run.
        ASSERT_EQ(GameData::Instance().score, 599);
        EXPECT_EQ(p.StepActions->back().PreCardIsBack, above == "h5") << above;
        p.OnPopStepRelease(nullptr);
        // Only the 100 points go back, 599 - 100. Unlike the undo of a plain move, this one takes
        // no extra point, though it still counts as a step.
        EXPECT_EQ(GameData::Instance().score, 499);
        EXPECT_EQ(GameData::Instance().steps, 2);
        // The undo has two stages. The run is back in column 0 at once, Ace included, and the page
        // stays busy until the Ace has also returned to column 1, between 0.3 and 0.4 s later.
        EXPECT_TRUE(p.IsBusy());
        EXPECT_TRUE(p.CollectionCardsList_1.empty());
        EXPECT_EQ(ColumnText(0), above + " " + run + " CA");
        app().RunSeconds(0.3);
        EXPECT_EQ(ColumnText(1), "S9");
        app().RunSeconds(0.1);
        EXPECT_EQ(ColumnText(1), "S9 CA");
        EXPECT_EQ(ColumnText(0), above + " " + run);
        EXPECT_FALSE(p.IsBusy());
        EXPECT_TRUE(p.StepActions->empty());
        EXPECT_EQ(GameData::Instance().score, 499);
        EXPECT_EQ(GameData::Instance().steps, 2);
    }
}

TEST_F(TableTest, UndoingADealThatCompletedTwoRunsTakesBackBothRemovalsAndTheDeal) {
    Open();
    const std::string run = "HK HQ HJ H10 H9 H8 H7 H6 H5 H4 H3 H2";
    const std::string club = "CK CQ CJ C10 C9 C8 C7 C6 C5 C4 C3 C2";
    Arrange({"S3", "S3", run, "S3", "S3", "S3", "S3", club, "S3", "S3"},
            "d1 d1 cA d1 d1 d1 d1 hA d1 d1");
    const auto before = Board();
    GamePage& p = *page();
    p.ClickCardBackToOpen(nullptr);
    Settle(1.5);
    ASSERT_EQ(GameData::Instance().score, 699);
    // A single press takes back three logged steps: both removals and the deal below them. The
    // score falls by 2 x 100, from 699 to 499.
    p.OnPopStepRelease(nullptr);
    Settle(1.5);
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(GameData::Instance().score, 499);
    EXPECT_EQ(GameData::Instance().steps, 2);
    EXPECT_TRUE(p.StepActions->empty());
}

TEST_F(TableTest, TwoUndoPressesWithinTheGuardUndoOneStep) {
    Open();
    StartGame(1);
    GamePage& p = *page();
    TapStock();
    Settle(1);
    TapStock();
    Settle(1);
    ASSERT_EQ(p.StepActions->size(), 2u);
    p.OnPopStepRelease(nullptr);
    app().RunFrames(7);  // 0.117 s
    p.OnPopStepRelease(nullptr);
    // The second press came inside the guard and is ignored, so just one of the two deals is
    // undone.
    EXPECT_EQ(p.StepActions->size(), 1u);
    EXPECT_EQ(GameData::Instance().steps, 3);
    app().RunFrames(1);  // 0.133 s: the guard has run out
    p.OnPopStepRelease(nullptr);
    EXPECT_TRUE(p.StepActions->empty());
    // With nothing left, a press costs nothing.
    Settle(0.5);
    p.OnPopStepRelease(nullptr);
    // Two deals and two undos that took effect; neither the guarded press nor the one on an empty
    // log is counted.
    EXPECT_EQ(GameData::Instance().steps, 4);
    EXPECT_EQ(GameData::Instance().score, 500 - 2 - 2);
}

TEST_F(TableTest, UndoingAStepThatNoLongerFitsLogsAndLeavesTheBoard) {
    Open();
    Arrange({"S5", "H6"});
    GamePage& p = *page();
    Settle(0.2);
    app().ClearLog();
    p.StepActions->push_back({0, 1, false, 3});  // column 1 holds one card, not three
    const auto before = Board();
    p.OnPopStepRelease(nullptr);
    EXPECT_EQ(Board(), before);
    EXPECT_FALSE(app().LogLines().empty());
    // The step that does not fit is dropped from the log, so it cannot block later presses, and no
    // point is charged for it.
    EXPECT_TRUE(p.StepActions->empty());
    EXPECT_EQ(GameData::Instance().score, 500);
}
