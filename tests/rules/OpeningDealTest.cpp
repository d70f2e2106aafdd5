/*
 * Checks how a game's deck is built and dealt, from a new game to a replay or a saved one. The
 * tests set the variant and flags in the shared GameData first and then call Show(true), which
 * reads them, fills the stock with 104 cards and records their order. The deal itself starts on a
 * later frame and takes 54 cards, leaving 50. State goes from LevelClear through Start to Playing,
 * so checks made right after Show see the whole stock and later ones the layout.
 */
#include <map>

#include "data/GameData.h"
#include "data/PlayerData.h"
#include "model/Deal.h"
#include "table/TableFixture.h"

namespace {

class OpeningDealTest : public TableTest, public ::testing::WithParamInterface<int> {};

// Suit -> count, rank -> count over the whole deck.
std::map<Suit, int> SuitCounts(GamePage& p) {
    // Stock and columns together hold the whole deck before and after the deal. A suit that does
    // not occur gets no entry, so comparing whole maps also proves that no unexpected suit is
    // present.
    std::map<Suit, int> out;
    for (PokerCard* c : p.washedCardsList)
        out[c->CardSuit]++;
    for (int col = 0; col < 10; ++col)
        for (PokerCard* c : *p.Column(col))
            out[c->CardSuit]++;
    return out;
}

}  // namespace

TEST_P(OpeningDealTest, DealsTheOpeningLayoutOfEachVariant) {
    Open();
    const int mode = GetParam();
    GameData::Instance().playMode = mode;
    GamePage::Instance()->Show(true);
    GamePage& p = *page();
    // Before the deal: the shuffled stock and its record agree card by card, bottom first.
    ASSERT_EQ(p.washedCardsList.size(), 104u);
    const auto& record = GameData::Instance().PokerCardsListForRestart;
    ASSERT_EQ(record.size(), 104u);
    for (std::size_t k = 0; k < 104; ++k) {
        EXPECT_EQ(record[k].CardNumber, p.washedCardsList[k]->CardNumber);
        EXPECT_EQ(record[k].CardSuit, p.washedCardsList[k]->CardSuit);
    }
    // Five piles of ten at 4-unit steps; the 54 to be dealt together at 255.
    EXPECT_FLOAT_EQ(Pos(p.washedCardsList[0]).x, 275);
    // Card 49 belongs to the fifth pile, four steps from the first: 275 - 4 * 4 = 259. The undealt
    // 54 start one step further on.
    EXPECT_FLOAT_EQ(Pos(p.washedCardsList[49]).x, 259);
    EXPECT_FLOAT_EQ(Pos(p.washedCardsList[50]).x, 255);

    app().RunFrames(1);
    EXPECT_EQ(GameData::Instance().state, GameState::Start);
    EXPECT_TRUE(p.IsBusy());
    app().RunSeconds(4.2);
    EXPECT_EQ(GameData::Instance().state, GameState::Playing);
    EXPECT_FALSE(p.IsBusy());
    EXPECT_EQ(p.washedCardsList.size(), 50u);
    // Four columns of six and six of five make 24 + 30 = 54 cards, which leaves 104 - 54 = 50 in
    // the stock.
    const std::size_t sizes[] = {6, 6, 6, 6, 5, 5, 5, 5, 5, 5};
    for (int c = 0; c < 10; ++c) {
        const auto& col = Col(c);
        ASSERT_EQ(col.size(), sizes[c]) << "column " << c;
        for (std::size_t k = 0; k < col.size(); ++k) {
            EXPECT_EQ(col[k]->IsBack(), k + 1 < col.size()) << "column " << c << " card " << k;
            EXPECT_EQ(col[k]->CardColumn, c);
            EXPECT_EQ(col[k]->CardIndex, static_cast<int>(k));
        }
        // With just the last card face up, the movable run starts at the last index: 5 in a column
        // of six.
        EXPECT_EQ(p.AbleToMove(c), static_cast<int>(col.size()) - 1);
    }
    const auto suits = SuitCounts(p);
    const std::map<int, std::map<Suit, int>> expected{
        {1, {{Suit::Spade, 104}}},
        {2, {{Suit::Spade, 52}, {Suit::Heart, 52}}},
        {3, {{Suit::Spade, 26}, {Suit::Heart, 26}, {Suit::Club, 26}, {Suit::Diamond, 26}}}};
    EXPECT_EQ(suits, expected.at(mode));
    EXPECT_TRUE(BoardIsWhole());
    EXPECT_EQ(GameData::Instance().score, 500);
    EXPECT_EQ(page()->scoreValueNumber->text(), "500");
    EXPECT_EQ(page()->stepCountsNumber->text(), "0");
}

INSTANTIATE_TEST_SUITE_P(Variants, OpeningDealTest, ::testing::Values(1, 2, 3));

TEST_F(TableTest, DealingAgainAfterTheDealChangesNothing) {
    Open();
    StartGame(2);
    const auto before = Board();
    page()->DealCards();
    EXPECT_EQ(Board(), before);
}

TEST_F(TableTest, AReplayDealsTheSameLayoutAndStockOrder) {
    Open();
    StartGame(3);
    const auto first = Board();
    // Play a little so the replay starts from a changed table.
    TapStock();
    Settle(1.5);
    // The flag has to be set before Show, which then deals from the recorded order instead of
    // shuffling. It is cleared along the way, so it serves a single replay.
    GameData::Instance().IsRestart = true;
    page()->Show(true);
    // The replayed stock is one stack at the stock point until it is dealt.
    ASSERT_EQ(page()->washedCardsList.size(), 104u);
    EXPECT_FLOAT_EQ(Pos(page()->washedCardsList[0]).x, 275);
    // In a new game this card would lie at 255; in a replay the first and last card share one
    // point.
    EXPECT_FLOAT_EQ(Pos(page()->washedCardsList[103]).x, 275);
    EXPECT_TRUE(page()->StepActions->empty());
    Settle(4.5);
    EXPECT_EQ(Board(), first);
    EXPECT_EQ(GameData::Instance().score, 500);
    EXPECT_EQ(GameData::Instance().steps, 0);
    EXPECT_FALSE(GameData::Instance().IsRestart);
}

TEST_F(TableTest, ADealNumberDealsItsDealAndStaysWithTheGameThroughReplayAndContinue) {
    Launch launch;
    // Both launches use this directory, so the second one finds the game that the first stored
    // when it was paused.
    launch.dataDir = MakeTempDir();
    Open(launch);
    for (const int mode : {1, 3}) {
        // The variant is part of the deal as well as the number, so each is tried with a number of
        // its own, the second being the highest allowed.
        const std::uint32_t number = mode == 1 ? 4711 : Deal::MaxNumber;
        GamePage::RequestDeal(number);
        GameData::Instance().playMode = mode;
        // A new game gets a new page, as the screens do it.
        GamePage::DestroyPage();
        app().RunFrames(1);
        GamePage::Instance()->Show(true);
        Deal::Order expected;
        // The expected order comes straight from Deal, without the page, so the stock is compared
        // with an independent result.
        ASSERT_TRUE(Deal::StockOf(mode, number, expected));
        ASSERT_EQ(page()->washedCardsList.size(), 104u);
        for (std::size_t k = 0; k < 104; ++k) {
            EXPECT_EQ(page()->washedCardsList[k]->CardSuit, expected[k].suit) << k;
            EXPECT_EQ(page()->washedCardsList[k]->CardNumber, expected[k].rank) << k;
        }
        EXPECT_EQ(GameData::Instance().dealNumber, static_cast<int>(number));
        Settle(4.5);
        GameData::Instance().IsRestart = true;
        page()->Show(true);
        EXPECT_EQ(GameData::Instance().dealNumber, static_cast<int>(number)) << "a replay";
        Settle(4.5);
    }
    // A request serves one game: the next new game draws its own number.
    GameData::Instance().playMode = 2;
    GamePage::DestroyPage();
    app().RunFrames(1);
    GamePage::Instance()->Show(true);
    const int drawn = GameData::Instance().dealNumber;
    EXPECT_TRUE(Deal::IsNumber(drawn));
    // The highest number was the last one requested; drawing it again here would mean that the
    // request had outlived its game.
    EXPECT_NE(drawn, static_cast<int>(Deal::MaxNumber));
    Settle(4.5);
    app().Pause();
    Open(launch);
    ASSERT_TRUE(GameData::Instance().IsContinue);
    EXPECT_EQ(GameData::Instance().dealNumber, drawn) << "stored with the saved game";
}

// A new game draws its deal from the app's generator: another seed, or the next game of
// the same run, deals another deck; the same seed deals the same games again.
TEST_F(TableTest, TheDealVariesWithTheSeedAndFromGameToGame) {
    auto twoGames = [this](std::uint64_t seed) {
        Launch launch;
        launch.seed = seed;
        Open(launch);
        std::vector<std::string> decks;
        for (int game = 0; game < 2; ++game) {
            GamePage::DestroyPage();
            app().RunFrames(1);
            GameData::Instance().playMode = 3;
            // Cleared so that each pass starts a new game and does not take up a saved one.
            GameData::Instance().IsContinue = false;
            GamePage::Instance()->Show(true);
            std::string deck;
            // The record is complete as soon as Show returns, so the decks can be compared without
            // waiting for a deal.
            for (const PokerCardsForRestart& c : GameData::Instance().PokerCardsListForRestart)
                deck += std::to_string(static_cast<int>(c.CardSuit)) + "/" +
                        std::to_string(c.CardNumber) + " ";
            EXPECT_EQ(GameData::Instance().PokerCardsListForRestart.size(), 104u);
            decks.push_back(deck);
        }
        return decks;
    };
    const auto seven = twoGames(7);
    EXPECT_NE(seven[0], seven[1]) << "the next game deals another deck";
    const auto eight = twoGames(8);
    EXPECT_NE(seven[0], eight[0]);
    EXPECT_NE(seven[1], eight[1]);
    EXPECT_EQ(twoGames(7), seven) << "a seed replays its games";
}

TEST_F(TableTest, AReplayWithoutACompleteRecordShufflesAfresh) {
    Open();
    StartGame(1);
    // One card short of 104, the record cannot be replayed. The page must fall back to a new
    // shuffle and write a full record again.
    GameData::Instance().PokerCardsListForRestart.resize(103);
    GameData::Instance().IsRestart = true;
    page()->Show(true);
    EXPECT_EQ(GameData::Instance().PokerCardsListForRestart.size(), 104u);
    Settle(4.5);
    EXPECT_TRUE(BoardIsWhole());
    EXPECT_EQ(page()->washedCardsList.size(), 50u);
}

TEST_F(TableTest, OnAFirstGameTheDealWaitsForTheTip) {
    Launch launch;
    launch.notFirstGame = false;
    Open(launch);
    GameData::Instance().playMode = 1;
    GamePage::Instance()->Show(true);
    app().RunSeconds(2);
    // Two seconds pass without a card leaving the stock, so it is the tip that holds the deal back
    // and not a slow start.
    EXPECT_EQ(page()->washedCardsList.size(), 104u);
    EXPECT_EQ(GameData::Instance().state, GameState::LevelClear);
    ASSERT_NE(app().Find("GamePage/frontContainer/btnTips"), nullptr);
    app().Tap(0, 0);
    EXPECT_TRUE(PlayerData::Instance().NotFirstGame);
    app().RunFrames(1);
    EXPECT_EQ(GameData::Instance().state, GameState::Start);
    // The 54 cards leave the stock as soon as the deal starts, long before they have landed. A
    // stock of 50 therefore does not mean that play may begin; the state tells that.
    EXPECT_EQ(page()->washedCardsList.size(), 50u);
    Settle(4.2);
    EXPECT_EQ(GameData::Instance().state, GameState::Playing);
}

TEST_F(TableTest, DuringTheDealCardPressesAndStockTapsDoNothing) {
    Open();
    GameData::Instance().playMode = 1;
    GamePage::Instance()->Show(true);
    // Three seconds in, the columns already hold their cards but the state is still Start.
    // Handlers are called directly, so the refusal must come from them.
    app().RunSeconds(3.0);
    ASSERT_EQ(GameData::Instance().state, GameState::Start);
    page()->SelectedCardColumn = 0;
    page()->OnPlayerSelected(Col(0).back());
    EXPECT_TRUE(page()->SelectedCardsList.empty());
    page()->ClickCardBackToOpen(nullptr);
    EXPECT_EQ(page()->washedCardsList.size(), 50u);
    EXPECT_TRUE(page()->StepActions->empty());
}

TEST_F(TableTest, AVariantOutsideOneToThreeBuildsNoDeck) {
    Open();
    GameData::Instance().playMode = 0;
    GamePage::Instance()->Show(true);
    Settle(1);
    EXPECT_TRUE(page()->washedCardsList.empty());
    EXPECT_TRUE(page()->initialCardsList.empty());
    // One entry makes the list non-empty but still not 104 long, so WashCards must leave the stock
    // alone. The null entry is removed again below, before anything else can use the list.
    page()->initialCardsList.push_back(nullptr);
    page()->WashCards();  // not 104 cards: nothing happens
    EXPECT_TRUE(page()->washedCardsList.empty());
    page()->initialCardsList.clear();
}
