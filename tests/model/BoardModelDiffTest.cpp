// The board model against the table: random positions of every variant (partial runs,
// empty columns, runs home, an empty stock) are laid out on the headless table, and short
// walks from them are played there by taps (lifts, drops on cards and empty columns,
// double taps, stock taps) and in the model side by side. At every position the lifted
// run, the columns the table would let it go to, every column's run mark, the deal's
// refusal, the loss and the win must be the model's, and after every step the boards must
// be the same card for card. FENNICK_DIFF_POSITIONS sets the positions per variant (500
// by default, a few seconds; a long run: FENNICK_DIFF_POSITIONS=40000).
#include <cstdlib>
#include <random>

#include "model/ModelText.h"
#include "table/TableFixture.h"

namespace {

int PositionsPerVariant() {
    if (const char* env = std::getenv("FENNICK_DIFF_POSITIONS")) return std::max(1, std::atoi(env));
    return 500;
}

class BoardModelDiffTest : public TableTest, public ::testing::WithParamInterface<int> {
  protected:
    std::mt19937 rng{20260101u + static_cast<unsigned>(GetParam())};
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }

    // A position of the variant: some runs home, a stock of whole rows (often none), the
    // rest in columns with face-down cards above face-up ones, the face-up parts often in
    // suit, some columns empty. Completed runs are sent home, as the table would.
    BoardModel RandomPosition() {
        Deal::Order deck;
        Deal::Unshuffled(GetParam(), deck);
        std::vector<BoardModel::Card> pool;
        for (const DealCard& c : deck)
            pool.push_back(BoardModel::MakeCard(c.suit, c.rank, false));
        std::shuffle(pool.begin(), pool.end(), rng);
        BoardModel b;
        // Now and then a game near its end, so runs are completed and games won.
        const int home = Chance(0.15) ? 7 : Chance(0.5) ? 0 : Pick(8);
        for (int r = 0; r < home; ++r) {
            const BoardModel::Card ace = *std::find_if(pool.begin(), pool.end(), [](auto c) {
                return BoardModel::RankOf(c) == Board::Ace;
            });
            for (int rank = 1; rank <= 13; ++rank) {
                const auto it =
                    std::find(pool.begin(), pool.end(),
                              BoardModel::MakeCard(BoardModel::SuitOf(ace), rank, false));
                pool.erase(it);
            }
            b.AddRunHome(BoardModel::SuitOf(ace));
        }
        // Often one suit's 13 cards as two movable runs, K down to m on one column and m - 1
        // down to the Ace on another, or as K to 2 with the Ace in the stock's next row,
        // bound for that column: a move or a deal completes them.
        std::vector<BoardModel::Card> upper, lower;
        const int upperColumn = Pick(10), lowerColumn = (upperColumn + 1 + Pick(9)) % 10;
        if (Chance(0.45)) {
            for (int suit = 0; suit < 4 && upper.empty(); ++suit) {
                std::vector<std::vector<BoardModel::Card>::iterator> found;
                for (int rank = 13; rank >= 1; --rank) {
                    const auto it =
                        std::find(pool.begin(), pool.end(),
                                  BoardModel::MakeCard(static_cast<Suit>(suit), rank, false));
                    if (it != pool.end()) found.push_back(it);
                }
                if (found.size() < 13) continue;
                const int m = 2 + Pick(12);
                for (int rank = 13; rank >= 1; --rank)
                    (rank >= m ? upper : lower)
                        .push_back(BoardModel::MakeCard(static_cast<Suit>(suit), rank, false));
            }
            for (BoardModel::Card c : upper)
                pool.erase(std::find(pool.begin(), pool.end(), c));
            for (BoardModel::Card c : lower)
                pool.erase(std::find(pool.begin(), pool.end(), c));
        }
        // At least one card stays for the columns.
        const int rows = std::min(Chance(0.35) ? 0 : 1 + Pick(5),
                                  std::max(0, static_cast<int>(pool.size()) - 1) / 10);
        std::vector<BoardModel::Card> stock;
        for (int k = 0; k < rows * 10; ++k) {
            stock.push_back(pool.back());
            pool.pop_back();
        }
        if (rows > 0 && lower.size() == 1 && Chance(0.6)) {
            // The next deal's card for upperColumn is the stock's (size - 1 - column)th.
            BoardModel::Card& next =
                stock[stock.size() - 1 - static_cast<std::size_t>(upperColumn)];
            pool.push_back(next);
            next = lower.front();
            lower.clear();
        }
        b.SetStock(stock);
        // Column lengths: a few columns empty, the others sharing the cards.
        std::array<int, 10> order{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        std::shuffle(order.begin(), order.end(), rng);
        const int empty = pool.empty() ? 10 : Chance(0.5) ? 0 : 1 + Pick(4);
        std::array<int, 10> length{};
        for (std::size_t i = 0; i < pool.size() && empty < 10; ++i)
            ++length[static_cast<std::size_t>(
                order[static_cast<std::size_t>(empty + Pick(10 - empty))])];
        for (int c = 0; c < 10; ++c) {
            const int n = length[static_cast<std::size_t>(c)];
            const int down = n <= 1 ? 0 : Pick(std::min(n - 1, 6) + 1);
            for (int i = 0; i < n; ++i) {
                BoardModel::Card card = pool.back();
                if (i > down && Chance(0.7)) {
                    // Often the next card of the run above it, if one is left.
                    const BoardModel::Card above = b.Last(c);
                    const auto it =
                        std::find(pool.begin(), pool.end(),
                                  BoardModel::MakeCard(BoardModel::SuitOf(above),
                                                       BoardModel::RankOf(above) - 1, false));
                    if (BoardModel::RankOf(above) > 1 && it != pool.end())
                        std::swap(*it, pool.back());
                    card = pool.back();
                }
                pool.pop_back();
                b.Append(
                    c, i < down ? static_cast<BoardModel::Card>(card | BoardModel::DownBit) : card);
            }
        }
        for (BoardModel::Card c : upper)
            b.Append(upperColumn, c);
        for (BoardModel::Card c : lower)
            b.Append(lowerColumn, c);
        b.Normalize();
        return b;
    }

    void LayOut(const BoardModel& b) {
        std::array<std::string, 10> columns;
        for (int c = 0; c < 10; ++c)
            columns[static_cast<std::size_t>(c)] = ModelColumn(b, c);
        std::string stock;
        for (int k = 0; k < b.StockSize(); ++k) {
            BoardModel one;
            one.Append(0, static_cast<BoardModel::Card>(b.StockAt(k) & ~BoardModel::DownBit));
            stock += ModelColumn(one, 0) + " ";
        }
        Arrange(columns, stock, b.RunsHome());
    }

    // Runs frames until the table has settled: no step pending (removals, flips, landings)
    // and nothing sliding.
    void SettleTable() {
        for (int frame = 0; frame < 240; ++frame) {
            app().RunFrames(1);
            if (frame >= 2 && !page()->IsBusy()) {
                // And the columns' slides, so a tap finds a card where it rests.
                app().RunSeconds(0.35);
                return;
            }
        }
        ADD_FAILURE() << "the table did not settle";
    }

    // A column at the table as text, its lifted run (out of the list while lifted) put back.
    std::string TableColumn(int c) {
        std::string text = ColumnText(c);
        const auto& lifted = page()->SelectedCardsList;
        if (!lifted.empty() && lifted.front()->CardColumn == c) {
            const std::string run = SelectionText();
            text += (text.empty() ? "" : " ") + run;
        }
        return text;
    }

    ::testing::AssertionResult Same(const BoardModel& b, const char* after) {
        for (int c = 0; c < 10; ++c) {
            if (TableColumn(c) != ModelColumn(b, c))
                return ::testing::AssertionFailure()
                       << after << ": column " << c << " is '" << TableColumn(c)
                       << "' at the table, '" << ModelColumn(b, c) << "' in the model";
            if (page()->AbleToMove(c) != b.RunStart(c) && page()->SelectedCardsList.empty())
                return ::testing::AssertionFailure()
                       << after << ": column " << c << "'s run starts at " << page()->AbleToMove(c)
                       << " at the table, " << b.RunStart(c) << " in the model";
        }
        if (static_cast<int>(page()->washedCardsList.size()) != b.StockSize())
            return ::testing::AssertionFailure() << after << ": stock sizes differ";
        for (int k = 0; k < b.StockSize(); ++k) {
            const PokerCard* card = page()->washedCardsList[static_cast<std::size_t>(k)];
            if (BoardModel::MakeCard(card->CardSuit, card->CardNumber, true) != b.StockAt(k))
                return ::testing::AssertionFailure() << after << ": stock card " << k << " differs";
        }
        if (static_cast<int>(page()->CollectionCardsList_1.size()) != 13 * b.RunsHome())
            return ::testing::AssertionFailure()
                   << after << ": " << page()->CollectionCardsList_1.size()
                   << " cards home, the model has " << b.RunsHome() << " runs";
        return ::testing::AssertionSuccess();
    }

    // The table's lifted run and the columns it may go to are the model's for `from`.
    ::testing::AssertionResult LiftIsTheModels(const BoardModel& b, int from) {
        const int run = b.Size(from) - b.RunStart(from);
        if (static_cast<int>(page()->SelectedCardsList.size()) != run)
            return ::testing::AssertionFailure()
                   << "lifted " << page()->SelectedCardsList.size() << " cards of column " << from
                   << ", the run is " << run << "\n"
                   << b.Text();
        for (int c = 0; c < 10; ++c) {
            const bool table =
                page()->PokerCardList_Deal_ParaList[static_cast<std::size_t>(c)].isMoveIn_Allowed;
            if (table != (b.MoveCount(from, c) > 0))
                return ::testing::AssertionFailure()
                       << "column " << c << (table ? " takes" : " refuses") << " the run of "
                       << from << " at the table, not in the model\n"
                       << b.Text();
        }
        return ::testing::AssertionSuccess();
    }
};

}  // namespace

TEST_P(BoardModelDiffTest, TheModelPlaysAsTheTableDoes) {
    Open();
    CaptureScreens();
    const int positions = PositionsPerVariant();
    int seen = 0, moves = 0, refusals = 0, deals = 0, losses = 0, wins = 0, runs = 0;
    while (seen < positions) {
        BoardModel model = RandomPosition();
        LayOut(model);
        ASSERT_TRUE(Same(model, "laid out"));
        const int homeAtStart = model.RunsHome();
        int lifted = -1;  // the column whose run the table holds lifted
        for (int step = 0; step < 12 && seen < positions && !model.Won(); ++step, ++seen) {
            const BoardModel before = model;
            const int action = Pick(100);
            std::vector<int> sources;
            for (int c = 0; c < 10; ++c)
                if (!model.Empty(c)) sources.push_back(c);
            if (sources.empty()) break;
            if (action < 12 && model.StockSize() > 0) {
                // A stock tap: it first puts a lifted run back.
                const int prompts = kingPromptShown;
                TapStock();
                lifted = -1;
                const bool dealt = model.Deal();
                SettleTable();
                ASSERT_EQ(kingPromptShown - prompts, before.DealRefusedForEmptyColumns() ? 1 : 0)
                    << before.Text();
                deals += dealt;
                ASSERT_TRUE(Same(model, dealt ? "a deal" : "a refused deal")) << before.Text();
                continue;
            }
            const int from =
                lifted >= 0
                    ? lifted
                    : sources[static_cast<std::size_t>(Pick(static_cast<int>(sources.size())))];
            if (lifted < 0) {
                TapCard(Col(from).back());
                app().RunFrames(1);
            }
            ASSERT_TRUE(LiftIsTheModels(model, from));
            if (action < 20) {
                // A double tap on the lifted run's last card, after the last tap has aged
                // past a double tap's time.
                Settle(0.4);
                const engine::Vec3 at =
                    page()->SelectedCardsList.back()->gameObject()->localPosition;
                app().DoubleTap(at.x, at.y);
                const int to = model.DoubleTapTarget(from);
                lifted = to < 0 ? from : -1;
                if (to >= 0) {
                    ASSERT_TRUE(model.Move(from, to));
                }
                SettleTable();
                moves += to >= 0;
                ASSERT_TRUE(Same(model, "a double tap")) << before.Text();
                continue;
            }
            std::vector<int> legal;
            for (int c = 0; c < 10; ++c)
                if (model.MoveCount(from, c) > 0) legal.push_back(c);
            int to = Pick(10);
            if (!legal.empty() && Chance(0.6))
                to = legal[static_cast<std::size_t>(Pick(static_cast<int>(legal.size())))];
            if (to == from) to = (to + 1 + Pick(9)) % 10;
            const int overs = gameOverShown;
            const int runLength = model.Size(from) - model.RunStart(from);
            const int home = model.RunsHome();
            if (model.Empty(to)) {
                // The empty column's place.
                app().Tap(GamePage::ColumnPoint(to).x, GamePage::ColumnPoint(to).y);
            } else {
                TapCard(Col(to).back());
            }
            const int count = model.MoveCount(from, to);
            const bool moved = model.Move(from, to);
            // A tap that moves nothing lifts the tapped column's run instead.
            lifted = moved ? -1 : to;
            SettleTable();
            if (moved) {
                ++moves;
                // After a tap on a card that took the whole run, the loss is tested.
                const bool tested =
                    !before.Empty(to) && count == runLength && model.RunsHome() == home;
                ASSERT_EQ(gameOverShown - overs, tested && model.IsLost() ? 1 : 0) << before.Text();
                losses += gameOverShown - overs;
            } else {
                ++refusals;
                // The next tap on that run must not make a double tap of this one.
                Settle(0.4);
            }
            ASSERT_TRUE(Same(model, moved ? "a move" : "a refused move"))
                << "from " << from << " to " << to << "\n"
                << before.Text();
            if (lifted >= 0) {
                ASSERT_TRUE(LiftIsTheModels(model, lifted));
            }
        }
        runs += model.RunsHome() - homeAtStart;
        if (model.Won()) {
            Settle(2.5);
            EXPECT_EQ(winShown, ++wins);
        }
        // The next position starts with nothing lifted.
        if (lifted >= 0) page()->CancelSelectedCardList(true);
    }
    std::cout << "variant " << GetParam() << ": " << seen << " positions, " << moves << " moves, "
              << refusals << " refused drops, " << deals << " deals, " << losses << " losses, "
              << wins << " wins, " << runs << " runs completed\n";
}

INSTANTIATE_TEST_SUITE_P(Variants, BoardModelDiffTest, ::testing::Values(1, 2, 3));
