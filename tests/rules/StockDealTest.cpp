/*
 * Exercises dealing from the stock: where the ten cards land, what a deal costs, when an empty
 * column refuses it, and how runs completed by it go home. Tests either start a shuffled game or
 * lay out a board with Arrange, trigger the deal, and let time pass before reading columns, score
 * and the step log. In Arrange's lists a small suit letter is a face-down card and the last card
 * is the top one.
 */
#include "data/GameData.h"
#include "table/TableFixture.h"

TEST_F(TableTest, EachStockDealPutsOneCardOnEveryColumnFiveTimes) {
    Open();
    CaptureScreens();
    StartGame(1);
    GamePage& p = *page();
    for (int deal = 1; deal <= 5; ++deal) {
        // Taken before the deal, because the deal removes these cards from the list. The back of
        // the list is the stock's top, so column c expects index 9 - c.
        std::vector<const PokerCard*> top(p.washedCardsList.end() - 10, p.washedCardsList.end());
        app().ClearSounds();
        TapStock();
        Settle(1);
        EXPECT_FALSE(p.IsBusy());
        for (int c = 0; c < 10; ++c) {
            // The stock's top card goes to column 0, the next to column 1, ...
            EXPECT_EQ(Col(c).back(), top[static_cast<std::size_t>(9 - c)]) << "deal " << deal;
            EXPECT_FALSE(Col(c).back()->IsBack());
        }
        EXPECT_EQ(p.washedCardsList.size(), 50u - 10u * static_cast<std::size_t>(deal));
        EXPECT_EQ(GameData::Instance().score, 500 - deal);
        EXPECT_EQ(GameData::Instance().steps, deal);
        // A step reads source, target, card count, and whether the card left above was face down.
        // -2 is the stock.
        EXPECT_EQ(p.StepActions->back().ToString(), "-2_-1_10_False");
        EXPECT_TRUE(BoardIsWhole());
        const auto sounds = app().Sounds();
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "deal_one"), 11);
    }
    const auto before = Board();
    // On an empty stock the press adds no step and raises no prompt.
    p.ClickCardBackToOpen(nullptr);
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(GameData::Instance().steps, 5);
    EXPECT_EQ(kingPromptShown, 0);
}

TEST_F(TableTest, AnEmptyColumnBlocksTheDealWhileAColumnHasCardsAboveItsRun) {
    Open();
    CaptureScreens();
    const std::string stock = "S1 S2 S3 S4 S5 S6 S7 S8 S9 S10";
    // Column 0 has two cards, so one could fill the empty column 1; that is what refuses the deal.
    Arrange({"s5 H9", "", "S4", "S5", "S6", "S7", "S8", "S9", "S10", "SJ"}, stock);
    const auto before = Board();
    page()->ClickCardBackToOpen(nullptr);
    EXPECT_EQ(kingPromptShown, 1);
    EXPECT_EQ(Board(), before);
    EXPECT_EQ(GameData::Instance().score, 500);
    EXPECT_TRUE(page()->StepActions->empty());
}

TEST_F(TableTest, SingleCardColumnsAndEmptyColumnsStillTakeADeal) {
    Open();
    CaptureScreens();
    // Three cards cannot fill ten columns and no column has one to spare, so the empty ones do not
    // block.
    Arrange({"S4", "", "", "H9", "", "", "", "D2", "", ""}, "s1 s2 s3 s4 s5 s6 s7 s8 s9 s10");
    page()->ClickCardBackToOpen(nullptr);
    Settle(1);
    EXPECT_EQ(kingPromptShown, 0);
    for (int c = 0; c < 10; ++c)
        EXPECT_FALSE(Col(c).empty()) << c;
    EXPECT_EQ(ColumnText(0), "S4 S10");
    EXPECT_EQ(ColumnText(1), "S9");
    EXPECT_TRUE(page()->washedCardsList.empty());
}

TEST_F(TableTest, ADealThatCompletesTwoRunsRemovesBothColumnTwoFirst) {
    Open();
    const std::string run = "HK HQ HJ H10 H9 H8 H7 H6 H5 H4 H3 H2";
    const std::string club = "CK CQ CJ C10 C9 C8 C7 C6 C5 C4 C3 C2";
    // Columns 2 and 7 are dealt an Ace of their run's suit (the stock's top goes to 0).
    Arrange({"S3", "S3", "s9 " + run, "S3", "S3", "S3", "S3", club, "S3", "S3"},
            "d1 d1 cA d1 d1 d1 d1 hA d1 d1");
    GamePage& p = *page();
    p.ClickCardBackToOpen(nullptr);
    // The two checks bracket the removal: nothing is home at 0.65 s, and both runs, 2 x 13 cards,
    // are home by 0.75 s.
    app().RunSeconds(0.65);
    EXPECT_TRUE(p.CollectionCardsList_1.empty());
    app().RunSeconds(0.1);
    ASSERT_EQ(p.CollectionCardsList_1.size(), 26u);
    EXPECT_EQ(p.CollectionCardsList_1[0]->CardSuit, Suit::Heart);
    EXPECT_EQ(p.CollectionCardsList_1[13]->CardSuit, Suit::Club);
    Settle(1);
    EXPECT_FLOAT_EQ(Pos(p.CollectionCardsList_1[0]).x, 352);
    // Each further run lies 1.5 units to the right: 352, then 353.5.
    EXPECT_FLOAT_EQ(Pos(p.CollectionCardsList_1[13]).x, 353.5f);
    // The deal costs 1 point and each run earns 100, which gives 699.
    EXPECT_EQ(GameData::Instance().score, 500 - 1 + 200);
    ASSERT_EQ(p.StepActions->size(), 3u);
    // Column 2 sent 13 cards to the foundation, 11, and the s9 above them had been face down,
    // hence True. Column 7 was left empty, hence False.
    EXPECT_EQ((*p.StepActions)[1].ToString(), "2_11_13_True");
    EXPECT_EQ((*p.StepActions)[2].ToString(), "7_11_13_False");
    EXPECT_EQ(ColumnText(2), "S9");
    EXPECT_TRUE(Col(7).empty());
    EXPECT_FALSE(p.IsBusy());
}

TEST_F(TableTest, ARunUnderAnotherSuitsKingIsNotRemovedAfterADeal) {
    // Column 1 gets the spade Ace, the second card from the stock's top. That makes thirteen cards
    // in falling order, but the King is a heart, so the suit breaks the run.
    Open();
    Arrange({"S3", "HK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2", "S3", "S3", "S3", "S3", "S3", "S3", "S3",
             "S3"},
            "d1 d1 d1 d1 d1 d1 d1 d1 sA d1");
    page()->ClickCardBackToOpen(nullptr);
    Settle(1.5);
    EXPECT_TRUE(page()->CollectionCardsList_1.empty());
    EXPECT_FALSE(page()->IsBusy());
    EXPECT_EQ(page()->StepActions->size(), 1u);
}
