// The board model's rules on small positions. That they are the table's rules is the
// differential test's job (BoardModelDiffTest); these pin the cases the rules name.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "model/ModelText.h"

namespace {

// Ten cards make one row, and the end of the text is the stock's top. The first deal therefore
// takes the last ten, S10 to column 0 down to S1 at column 9.
const std::string kStock50 =
    "S1 S2 S3 S4 S5 S6 S7 S8 S9 S10 H1 H2 H3 H4 H5 H6 H7 H8 H9 H10 C1 C2 C3 C4 C5 C6 C7 C8 C9 "
    "C10 D1 D2 D3 D4 D5 D6 D7 D8 D9 D10 S1 S2 S3 S4 S5 S6 S7 S8 S9 S10";

}  // namespace

// In these texts a lower-case suit is a face-down card. RunStart gives the index of the run's
// first card, so the run's length is the column's size less that index: column 1 has 4 cards and
// starts at 1, a run of 3. An empty column gives -1.
TEST(BoardModel, TheMovableRunStopsAtASuitBreakAFaceDownCardAndTheColumnsTop) {
    const BoardModel b = ModelOf({"S9 S8 H7", "sK S9 S8 S7", "S5", "", "h2 S10 S9"});
    EXPECT_EQ(b.RunStart(0), 2) << "a press on S9 or H7 lifts only H7";
    EXPECT_EQ(b.RunStart(1), 1);
    EXPECT_EQ(b.RunStart(2), 0);
    EXPECT_EQ(b.RunStart(3), -1);
    EXPECT_EQ(b.RunStart(4), 1);
}

TEST(BoardModel, WhatADropMoves) {
    struct Case {
        const char* name;
        std::array<std::string, 10> columns;
        // A count of 0 stands for a refused drop: Move must return false and both columns must
        // keep their text.
        int from, to, count;
        const char* fromAfter;
        const char* toAfter;
        // Tells whether the source column turned up a card. A card uncovered in the target column
        // when a completed run leaves it doesn't count: in the case with h3 below, H3 turns up and
        // flip stays false.
        bool flip;
    };
    // A drop on a card of rank T takes the run from its card of rank T-1 to the end. With S8 S7 S6
    // on D7 that is S6 alone, so the count is 1. The target's suit has no say in this, and an
    // empty column takes the run whole.
    const Case cases[] = {
        {"the part from rank T-1 down, whatever the suits",
         {"hK S8 S7 S6", "D7"},
         0,
         1,
         1,
         "hK S8 S7",
         "D7 S6",
         false},
        {"nothing when the run holds no rank T-1",
         {"S8 S7", "D10"},
         0,
         1,
         0,
         "S8 S7",
         "D10",
         false},
        {"the whole run onto an empty column, the card above turning up",
         {"c4 s9 H5 H4", ""},
         0,
         1,
         2,
         "c4 S9",
         "H5 H4",
         true},
        {"a column moved whole leaves it empty, no flip",
         {"H5 H4", "", "C6"},
         0,
         2,
         2,
         "",
         "C6 H5 H4",
         false},
        {"the whole run onto a card of another suit",
         {"d2 H9 H8", "S10"},
         0,
         1,
         2,
         "D2",
         "S10 H9 H8",
         true},
        {"a completed run goes home and uncovers a card",
         {"C7 C6 C5 C4 C3 C2 CA", "h3 CK CQ CJ C10 C9 C8"},
         0,
         1,
         7,
         "",
         "H3",
         false},
        {"12 cards Q to A are no completed run",
         {"CA", "CQ CJ C10 C9 C8 C7 C6 C5 C4 C3 C2"},
         0,
         1,
         1,
         "",
         "CQ CJ C10 C9 C8 C7 C6 C5 C4 C3 C2 CA",
         false},
        {"a King under a face-down card completes a run too",
         {"CA", "d5 CK CQ CJ C10 C9 C8 C7 C6 C5 C4 C3 C2"},
         0,
         1,
         1,
         "",
         "D5",
         false},
        {"onto itself nothing", {"S3"}, 0, 0, 0, "S3", "S3", false},
        {"from an empty column nothing", {"", "S3"}, 0, 1, 0, "", "S3", false},
    };
    for (const Case& c : cases) {
        BoardModel b = ModelOf(c.columns);
        // MoveCount has to be asked before Move, which changes the board it counts on.
        EXPECT_EQ(b.MoveCount(c.from, c.to), c.count) << c.name;
        ModelStep step;
        EXPECT_EQ(b.Move(c.from, c.to, &step), c.count > 0) << c.name;
        EXPECT_EQ(ModelColumn(b, c.from), c.fromAfter) << c.name;
        EXPECT_EQ(ModelColumn(b, c.to), c.toAfter) << c.name;
        // The step is compared only for a move that happened; after a refusal nothing is expected
        // of it.
        if (c.count > 0) {
            EXPECT_EQ(step, (ModelStep{c.from, c.to, c.count, c.flip})) << c.name;
        }
    }
    // Seven runs are home and the last 13 cards lie on the table, so joining C7 to CA onto C8
    // brings the eighth run and the win. Runs home are indexed from 0 in the order they arrive,
    // which makes this one number 7.
    BoardModel won = ModelOf({"C7 C6 C5 C4 C3 C2 CA", "CK CQ CJ C10 C9 C8"}, "", 7);
    EXPECT_FALSE(won.Won());
    EXPECT_TRUE(won.Move(0, 1));
    EXPECT_TRUE(won.Won());
    EXPECT_EQ(won.RunsHome(), 8);
    EXPECT_EQ(won.RunHomeSuit(7), Suit::Club);
}

TEST(BoardModel, TheStockDealsARowUnlessAColumnIsEmptyWhileAnotherHoldsCardsAboveItsRun) {
    BoardModel b = ModelOf({"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9", "S10"}, kStock50);
    // Five rows of ten use up the 50 cards, and no column is empty, so nothing else can refuse
    // these deals.
    for (int deal = 0; deal < 5; ++deal)
        EXPECT_TRUE(b.Deal()) << deal;
    EXPECT_FALSE(b.Deal()) << "the sixth tap deals nothing";
    EXPECT_EQ(b.StockSize(), 0);
    // The stock's top card went to column 0 first.
    EXPECT_EQ(ModelColumn(b, 0), "SA S10 D10 C10 H10 S10");

    // S4 is column 1's run and h3 lies above it, so that column holds more than its run while
    // others are empty. Both halves are needed for a refusal, and a refusal leaves the stock's ten
    // cards in place.
    BoardModel refused = ModelOf({"", "h3 S4"}, "H1 H2 H3 H4 H5 H6 H7 H8 H9 H10");
    EXPECT_TRUE(refused.DealRefusedForEmptyColumns());
    EXPECT_FALSE(refused.Deal());
    EXPECT_EQ(refused.StockSize(), 10);

    // Every non-empty column is its run alone: the deal goes ahead onto the empty ones too.
    BoardModel allowed = ModelOf({"S4", "", "HK HQ", "", "", "", "", "", "", "D9"},
                                 "H1 H2 H3 H4 H5 H6 H7 H8 H9 H10");
    ModelStep step;
    EXPECT_TRUE(allowed.Deal(&step));
    EXPECT_EQ(step, ModelStep::Deal());
    for (int c = 0; c < 10; ++c)
        EXPECT_FALSE(allowed.Empty(c)) << c;
    // H10, the stock's last card, goes to column 0, so the empty column 1 gets H9.
    EXPECT_EQ(ModelColumn(allowed, 1), "H9");
}

TEST(BoardModel, ADealCompletingTwoRunsSendsBothHomeAndTurnsUpWhatTheyCovered) {
    const std::string run = "HK HQ HJ H10 H9 H8 H7 H6 H5 H4 H3 H2";
    // Column c receives the stock's card at index 9 - c, so the two H1 at indexes 7 and 2 land on
    // columns 2 and 7. Each closes a King to Ace run there. Two runs were home before, so the new
    // ones are numbers 2 and 3.
    BoardModel b =
        ModelOf({"S1", "S2", "d4 " + run, "S4", "S5", "S6", "S7", "c9 " + run, "S9", "S10"},
                "D1 D2 H1 D4 D5 D6 D7 H1 D9 D10", 2);
    ASSERT_TRUE(b.Deal());
    EXPECT_EQ(b.RunsHome(), 4);
    EXPECT_EQ(ModelColumn(b, 2), "D4");
    EXPECT_EQ(ModelColumn(b, 7), "C9");
    EXPECT_EQ(b.RunHomeSuit(2), Suit::Heart);
}

TEST(BoardModel, HintsAndTheLossAreTheTables) {
    // One hint: the diamond run onto the nine.
    BoardModel one = ModelOf({"SA", "c5 D8 D7", "HA", "CA", "DA", "SA", "S9", "HA", "CA", "DA"});
    // No 2 is on the table to take an Ace and no 10 to take S9, which leaves D8 D7 onto S9 as the
    // one move.
    EXPECT_EQ(one.Hints(), (std::vector<std::pair<int, int>>{{1, 6}}));
    // A single card alone in its column is not suggested for an empty column.
    BoardModel alone = ModelOf({"S3", "SK", "H5", "CQ", "SQ", "D2", "S9", "HQ", "", "CK"});
    // Column 8 is the empty one. Hints between cards, such as D2 onto S3, are allowed here; only
    // the target 8 is ruled out.
    for (auto [from, to] : alone.Hints())
        EXPECT_NE(to, 8) << from;
    // Part of a run onto a same-suit run headed by a King.
    BoardModel part = ModelOf(
        {"HK HQ HJ H10 H9 H8", "SA", "DA", "CA", "s4 H10 H9 H8 H7", "SA", "DA", "CA", "SA", "DA"});
    // The run H10 to H7 can't go over whole, since column 0 already ends in H8. Only H7 fits, and
    // it makes the King's run longer.
    EXPECT_EQ(part.Hints(), (std::vector<std::pair<int, int>>{{4, 0}}));
    EXPECT_EQ(part.MoveCount(4, 0), 1);

    // Aces would need a 2, S5 a 6 and H9 a 10. None is there, and no column is empty, so no run
    // can go anywhere.
    BoardModel stuck = ModelOf({"SA", "HA", "CA", "DA", "SA", "HA", "CA", "DA", "S5", "H9"});
    EXPECT_TRUE(stuck.Hints().empty());
    EXPECT_TRUE(stuck.IsLost());
    BoardModel withStock = stuck;
    // One card is enough to hold off the loss; it need not be a full row.
    withStock.SetStock({ModelCard("S1")});
    EXPECT_FALSE(withStock.IsLost()) << "never lost while the stock holds cards";
}

TEST(BoardModel, ADoubleTapSendsTheRunToTheFirstSameSuitCardOneRankHigher) {
    // The run's first card, C7, decides: D8 is passed over for its suit, and column 3 wins over
    // column 6 because it comes first.
    BoardModel b = ModelOf({"C7 C6", "D8", "S2", "C8", "", "H3", "C8"});
    EXPECT_EQ(b.DoubleTapTarget(0), 3);
    BoardModel none = ModelOf({"C7 C6", "D8", "", "H8"});
    // Without a same-suit 8 the run stays, even though column 2 is empty. An empty column as the
    // source gives -1 as well.
    EXPECT_EQ(none.DoubleTapTarget(0), -1);
    EXPECT_EQ(none.DoubleTapTarget(2), -1);
}

TEST(BoardModel, TheOpeningDealIsTheTables) {
    Deal::Order stock;
    ASSERT_TRUE(Deal::StockOf(2, 77, stock));
    const BoardModel b = BoardModel::Opening(stock);
    // Four columns of 6 and six of 5 make 54 cards dealt, which leaves 104 - 54 = 50 in the stock.
    const int sizes[] = {6, 6, 6, 6, 5, 5, 5, 5, 5, 5};
    for (int c = 0; c < 10; ++c) {
        ASSERT_EQ(b.Size(c), sizes[c]);
        for (int i = 0; i < b.Size(c); ++i)
            EXPECT_EQ(BoardModel::IsDown(b.At(c, i)), i + 1 < b.Size(c));
        // Card i of the deal (from the stock's top) goes to column i mod 10, row i / 10.
        const DealCard& first = stock[static_cast<std::size_t>(103 - c)];
        // Row 0 is face down on the board and the card made here is face up, so both go through
        // FaceOf to compare suit and rank alone.
        EXPECT_EQ(BoardModel::FaceOf(b.At(c, 0)),
                  BoardModel::FaceOf(BoardModel::MakeCard(first.suit, first.rank, false)));
    }
    EXPECT_EQ(b.StockSize(), 50);
    // Of the 54 dealt cards only the last in each of the ten columns is face up: 54 - 10 = 44.
    EXPECT_EQ(b.FaceDownCount(), 44);
    // The deal takes cards from index 103 down to 50, so those left keep their indexes and number
    // 49 is the next to be dealt.
    EXPECT_EQ(BoardModel::FaceOf(b.StockAt(49)),
              BoardModel::FaceOf(BoardModel::MakeCard(stock[49].suit, stock[49].rank, false)));
}

TEST(BoardModel, NormalizeSettlesABoardAsTheTableDoesOnContinuing) {
    // Only a column's last card turns up, so h4 stays down. In column 1 the full run has to go
    // home first, because d9 is the last card only after that.
    BoardModel b = ModelOf({"h4 s5", "d9 SK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2 SA"});
    b.Normalize();
    EXPECT_EQ(ModelColumn(b, 0), "h4 S5");
    EXPECT_EQ(ModelColumn(b, 1), "D9");
    EXPECT_EQ(b.RunsHome(), 1);
}

TEST(BoardModel, ALineIsPlayedStepByStepAndAStepThatDoesNotFitIsRefused) {
    BoardModel b = ModelOf({"c4 s9 H5 H4", "", "S6"}, "H1 H2 H3 H4 H5 H6 H7 H8 H9 H10");
    const BoardModel before = b;
    EXPECT_FALSE(b.Play({0, 1, 1, true})) << "a drop on an empty column takes the whole run";
    EXPECT_FALSE(b.Play({0, 1, 2, false})) << "the flip must be the one that happens";
    EXPECT_FALSE(b.Play(ModelStep::Deal())) << "an empty column and a covered card";
    EXPECT_EQ(b, before) << "a refused step changes nothing";
    // H5 H4 leave s9 as the last card, so it turns up and the flip is true. The steps below start
    // from c4 S9 in column 0.
    EXPECT_TRUE(b.Play({0, 2, 2, true}));
    EXPECT_NE(b, before);
    EXPECT_FALSE(b.Play({0, 1, 1, false})) << "S9 leaves c4 at the bottom, which turns up";
    EXPECT_TRUE(b.Play({0, 1, 1, true}));
    EXPECT_EQ(ModelColumn(b, 0), "C4");
    // Column 1 now ends in S9, which takes only an 8, so C4 can't follow.
    EXPECT_FALSE(b.Play({0, 1, 1, false}));
}

// The solver updates a position's key from the two columns a move changes, and leans on
// the key to search each position once: a move must leave every other column's key as it
// was, and the sum must give the key computed afresh. With the stock empty the columns'
// order is no part of the position; while it holds cards, it is.
TEST(BoardModel, APositionsKeyIsItsColumnsKeysAndAMoveChangesOnlyItsTwoColumns) {
    // The seed is fixed so that a failure comes back on the next run of the same build.
    std::mt19937 rng(23);
    int moves = 0, emptyStock = 0;
    for (int mode = 1; mode <= 3; ++mode)
        for (std::uint32_t deal = 1; deal <= 12; ++deal) {
            Deal::Order order;
            Deal::StockOf(mode, deal, order);
            BoardModel b = BoardModel::Opening(order);
            for (int step = 0; step < 400 && !b.Won(); ++step) {
                std::vector<std::pair<int, int>> legal;
                for (int from = 0; from < 10; ++from)
                    for (int to = 0; to < 10; ++to)
                        if (b.MoveCount(from, to) > 0) legal.emplace_back(from, to);
                // The sum has to start from a key that adds nothing, or the comparison below would
                // be off by it.
                BoardModel::Key sum;
                for (int c = 0; c < 10; ++c)
                    sum = sum + b.ColumnKey(c);
                ASSERT_EQ(b.PositionKey(), BoardModel::KeyOf(sum, b.StockSize()));
                for (const auto& [from, to] : legal) {
                    // Each legal move is tried on a copy, so all of them start from the same board
                    // and the walk itself goes on from b.
                    BoardModel child = b;
                    ASSERT_TRUE(child.Move(from, to));
                    for (int c = 0; c < 10; ++c)
                        if (c != from && c != to) {
                            ASSERT_EQ(child.ColumnKey(c), b.ColumnKey(c));
                        }
                    // Both side effects of a move stay within its two columns: the flip is in the
                    // source, and a completed run leaves the target. Taking out their old keys and
                    // adding the new ones is therefore enough. Runs home have no term of their own
                    // in the sum.
                    ASSERT_EQ(child.PositionKey(),
                              BoardModel::KeyOf(sum - b.ColumnKey(from) - b.ColumnKey(to) +
                                                    child.ColumnKey(from) + child.ColumnKey(to),
                                                child.StockSize()))
                        << b.Text() << " move " << from << " -> " << to;
                    ++moves;
                }
                // The columns in another order: the same position only once the stock is empty.
                std::array<int, 10> perm{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
                std::shuffle(perm.begin(), perm.end(), rng);
                BoardModel shuffled;
                // Column c of the copy is column perm[c] of the board. At and Append carry the
                // cards over with their face-down marks, so nothing but the order differs.
                for (int c = 0; c < 10; ++c)
                    for (int i = 0; i < b.Size(perm[static_cast<std::size_t>(c)]); ++i)
                        shuffled.Append(c, b.At(perm[static_cast<std::size_t>(c)], i));
                std::vector<BoardModel::Card> stock;
                for (int i = 0; i < b.StockSize(); ++i)
                    stock.push_back(b.StockAt(i));
                shuffled.SetStock(stock);
                // The stock and the runs home are copied too, so that a difference in the keys can
                // come only from the order of the columns.
                for (int r = 0; r < b.RunsHome(); ++r)
                    shuffled.AddRunHome(b.RunHomeSuit(r));
                // A shuffle can give back the same board, by leaving each column in place or by
                // swapping equal ones. The keys must then agree, so the check for different keys
                // is skipped.
                bool same = true;
                for (int c = 0; c < 10; ++c)
                    same = same && ModelColumn(shuffled, c) == ModelColumn(b, c);
                if (b.StockSize() == 0) {
                    ++emptyStock;
                    EXPECT_EQ(shuffled.PositionKey(), b.PositionKey()) << b.Text();
                } else if (!same) {
                    EXPECT_NE(shuffled.PositionKey(), b.PositionKey()) << b.Text();
                }
                // On at random: mostly moves, a deal now and then.
                if (b.CanDeal() && (legal.empty() || rng() % 8 == 0))
                    b.Deal();
                else if (!legal.empty()) {
                    // The move is drawn from the list made at the top of the step, which still
                    // holds because b hasn't changed since. Without a deal or a legal move the
                    // walk ends.
                    const auto& [from, to] = legal[rng() % legal.size()];
                    b.Move(from, to);
                } else
                    break;
            }
        }
    // These floors keep the test from passing on walks that ended early or never emptied the
    // stock, where the checks above would hardly have run.
    EXPECT_GT(moves, 10000);
    EXPECT_GT(emptyStock, 100);
}
