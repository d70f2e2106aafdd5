#include "data/GameData.h"
#include "table/GameConfig.h"
#include "table/TableFixture.h"

TEST_F(TableTest, TheEighthRunWinsAfterOnePointNineSeconds) {
    Open();
    CaptureScreens();
    Arrange({"SK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2", "SA"}, "", 7);
    GamePage& p = *page();
    p.SelectedCardColumn = 1;
    p.RefreshSelected(true);
    ASSERT_TRUE(p.CardsFromSelectedToPlayPool(0, true));
    p.SelectedCardsList.clear();
    app().RunSeconds(0.3);
    ASSERT_EQ(p.CollectionCardsList_1.size(), 104u);
    EXPECT_LE(Pos(p.CollectionCardsList_1.back()).x + 80 * GameConfig::CardCommonScale.x / 2, 399)
        << "the eighth pile lies inside the right edge";
    EXPECT_EQ(winShown, 0);
    Settle(1.7);
    EXPECT_EQ(winShown, 0);
    Settle(0.3);
    EXPECT_EQ(winShown, 1);
    EXPECT_EQ(GameData::Instance().state, GameState::Playing);
}

TEST_F(TableTest, TheThirdRunLiesThreeUnitsRightOfTheFirst) {
    Open();
    Arrange({"SK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2 SA"}, "", 2);
    page()->CheckCanCollect();
    Settle(1);
    ASSERT_EQ(page()->CollectionCardsList_1.size(), 39u);
    EXPECT_FLOAT_EQ(Pos(page()->CollectionCardsList_1.back()).x, 355);
    EXPECT_FLOAT_EQ(Pos(page()->CollectionCardsList_1.back()).y, 163);
}

TEST_F(TableTest, AMoveLeavingNoHintWithAnEmptyStockLosesTheGame) {
    struct Case {
        std::string stock;
        int runsHome;
        int gameOver;
    };
    // Runs on the foundation change nothing: seven home, one short of the win, still lose.
    for (const Case& c :
         {Case{"", 0, 1}, Case{"s2 s2 s2 s2 s2 s2 s2 s2 s2 s2", 0, 0}, Case{"", 7, 1}}) {
        Open();
        CaptureScreens();
        gameOverShown = 0;
        // After H5 goes onto C6 nothing fits anywhere.
        Arrange({"D9 H5", "SK C6", "DK", "CK", "HK", "SK", "DK", "CK", "HK", "SK"}, c.stock,
                c.runsHome);
        page()->SelectedCardColumn = 0;
        page()->OnPlayerSelected(Col(0).back());
        page()->OnPlayerReleased(-1, 1);
        EXPECT_EQ(ColumnText(1), "SK C6 H5");
        EXPECT_EQ(gameOverShown, c.gameOver)
            << "stock '" << c.stock << "', " << c.runsHome << " runs home";
    }
}

TEST_F(TableTest, TheMoveThatCompletesTheLastRunIsNoLossThoughNoHintIsLeft) {
    Open();
    CaptureScreens();
    // Seven runs home, the stock empty: once the Ace is on, the one run left is the only
    // thing on the table and no move is left, but it is on its way home.
    Arrange({"SK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2", "SA"}, "", 7);
    page()->SelectedCardColumn = 1;
    page()->OnPlayerSelected(Col(1).back());
    page()->OnPlayerReleased(-1, 0);
    EXPECT_EQ(gameOverShown, 0);
    Settle(2.5);
    EXPECT_EQ(page()->CollectionCardsList_1.size(), 104u);
    EXPECT_EQ(winShown, 1);
    EXPECT_EQ(gameOverShown, 0);
}
