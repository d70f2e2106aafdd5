// The solver's answers. On small positions they are checked against a plain exhaustive
// search written here (every legal move and deal, every position kept whole, nothing
// pruned or ordered): "not winnable" must be its answer too, and every winning line must
// win when played step by step. Lines of whole deals are played through the table by
// SolverReplayTest. FENNICK_SOLVER_POSITIONS sets the small positions (600 by default).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <unordered_set>

#include "model/ModelText.h"
#include "model/Solver.h"

namespace {

// Every position reachable from `start`, depth first; nullopt beyond `cap` positions.
std::optional<bool> ExhaustivelyWinnable(const BoardModel& start, std::size_t cap) {
    auto id = [](const BoardModel& b) {
        std::string s;
        for (int c = 0; c < 10; ++c) {
            for (int i = 0; i < b.Size(c); ++i)
                s += static_cast<char>(b.At(c, i));
            s += '|';
        }
        s += static_cast<char>(b.StockSize());
        return s;
    };
    std::unordered_set<std::string> seen{id(start)};
    std::vector<BoardModel> todo{start};
    while (!todo.empty()) {
        const BoardModel b = todo.back();
        todo.pop_back();
        if (b.Won()) return true;
        auto next = [&](const BoardModel& c) {
            if (seen.insert(id(c)).second) todo.push_back(c);
        };
        for (int from = 0; from < 10; ++from)
            for (int to = 0; to < 10; ++to)
                if (BoardModel c = b; c.Move(from, to)) next(c);
        if (BoardModel c = b; c.Deal()) next(c);
        if (seen.size() > cap) return std::nullopt;
    }
    return false;
}

bool LineWins(BoardModel b, const std::vector<ModelStep>& line) {
    for (const ModelStep& s : line)
        if (!b.Play(s)) return false;
    return b.Won();
}

// A late game of `runsLeft` runs of spades and hearts still to gather, dealt at random
// into the columns (face down above face up), sometimes with a row in the stock. Crowded
// ones fill every column and leave few moves: those are the ones that can be lost.
BoardModel SmallPosition(std::mt19937& rng, int runsLeft, bool crowded) {
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (;;) {
        std::vector<BoardModel::Card> cards;
        for (int r = 0; r < runsLeft; ++r)
            for (int rank = 1; rank <= 13; ++rank)
                cards.push_back(
                    BoardModel::MakeCard(r % 2 ? Suit::Heart : Suit::Spade, rank, false));
        std::shuffle(cards.begin(), cards.end(), rng);
        BoardModel b;
        for (int r = runsLeft; r < 8; ++r)
            b.AddRunHome(Suit::Spade);
        if (pick(3) == 0) {
            b.SetStock(std::vector<BoardModel::Card>(cards.end() - 10, cards.end()));
            cards.resize(cards.size() - 10);
        }
        const int columns = crowded ? 10 : 3 + pick(6);
        std::vector<std::vector<BoardModel::Card>> cols(static_cast<std::size_t>(columns));
        for (std::size_t i = 0; i < cards.size(); ++i)
            cols[i < static_cast<std::size_t>(columns) ? i
                                                       : static_cast<std::size_t>(pick(columns))]
                .push_back(cards[i]);
        for (int c = 0; c < columns; ++c) {
            auto& col = cols[static_cast<std::size_t>(c)];
            // Sorted stretches make runs.
            if (!crowded && pick(2) == 0)
                std::sort(col.begin(), col.end(), [](auto x, auto y) { return x > y; });
            const int down = static_cast<int>(col.size()) - 1;
            for (std::size_t i = 0; i < col.size(); ++i)
                b.Append(c, static_cast<int>(i) < (crowded ? down : pick(down + 1))
                                ? static_cast<BoardModel::Card>(col[i] | BoardModel::DownBit)
                                : col[i]);
        }
        b.Normalize();
        int moves = 0;
        for (int from = 0; from < 10; ++from)
            for (int to = 0; to < 10; ++to)
                moves += b.MoveCount(from, to) > 0;
        if (!crowded || moves <= 2) return b;
    }
}

}  // namespace

TEST(Solver, SmallPositionsGetTheExhaustiveSearchsAnswerAndWinningLinesWin) {
    std::mt19937 rng(2024);
    int winnable = 0, lost = 0;
    const char* env = std::getenv("FENNICK_SOLVER_POSITIONS");
    const int positions = env ? std::max(60, std::atoi(env)) : 600;
    for (int i = 0; i < positions; ++i) {
        const bool crowded = i % 3 != 0;
        const BoardModel b = SmallPosition(rng, crowded ? 2 : 1 + i % 2, crowded);
        const std::optional<bool> truth = ExhaustivelyWinnable(b, 4000);
        if (!truth) continue;
        SolveLimits limits;
        limits.seconds = 60;
        const SolveResult r = Solver::Solve(b, limits);
        ASSERT_NE(r.verdict, Verdict::Undecided) << b.Text();
        ASSERT_EQ(r.verdict == Verdict::Winnable, *truth) << b.Text();
        if (*truth) {
            ++winnable;
            EXPECT_TRUE(LineWins(b, r.line)) << b.Text();
        } else {
            ++lost;
        }
    }
    // Both answers were met often enough to mean something.
    EXPECT_GE(winnable, positions / 25);
    EXPECT_GE(lost, positions / 100);
}

TEST(Solver, CraftedLostPositionsAreProvedLost) {
    struct Case {
        const char* name;
        std::array<std::string, 10> columns;
        std::string stock;
        int runs;
    };
    const Case cases[] = {
        // Every bottom card is an odd rank, every even rank face down: nothing moves.
        {"no move at all",
         {"sK sQ SA", "hK hQ HA", "sJ s10 S3", "hJ h10 H3", "s8 S5", "h8 H5", "s6 S7", "h6 H7",
          "s4 s2 S9", "h4 h2 H9"},
         "",
         6},
    };
    for (const Case& c : cases) {
        const BoardModel b = ModelOf(c.columns, c.stock, c.runs);
        ASSERT_EQ(ExhaustivelyWinnable(b, 1000000), std::optional<bool>(false)) << c.name;
        EXPECT_EQ(Solver::Solve(b).verdict, Verdict::NotWinnable) << c.name;
    }
    // And one that is won: the crossed runs with an empty column to sort them out.
    const BoardModel won = ModelOf({"SK SQ SJ S10 S9 S8 S7 HA", "HK HQ HJ H10 H9 H8 H7 SA",
                                    "S6 S5 S4 S3 S2", "H6 H5 H4 H3 H2", ""},
                                   "", 6);
    const SolveResult r = Solver::Solve(won);
    ASSERT_EQ(r.verdict, Verdict::Winnable);
    EXPECT_TRUE(LineWins(won, r.line));
}

TEST(Solver, ASearchInSlicesGivesTheSameAnswerAsOneAtOnce) {
    Deal::Order stock;
    Deal::StockOf(2, 31, stock);
    const BoardModel start = BoardModel::Opening(stock);
    SolveLimits limits;
    limits.seconds = 1e9;
    limits.nodes = 200000;
    const SolveResult whole = Solver::Solve(start, limits);
    Solver sliced(start, limits);
    int slices = 0;
    while (!sliced.Run(97))
        ++slices;
    EXPECT_GT(slices, 3);
    EXPECT_EQ(sliced.Result().verdict, whole.verdict);
    EXPECT_EQ(sliced.Result().line, whole.line);
    EXPECT_EQ(sliced.Result().nodes, whole.nodes);
}

TEST(Solver, ABudgetTooSmallLeavesTheAnswerOpen) {
    Deal::Order stock;
    Deal::StockOf(3, 9, stock);
    SolveLimits limits;
    limits.nodes = 50;
    const SolveResult r = Solver::Solve(BoardModel::Opening(stock), limits);
    EXPECT_EQ(r.verdict, Verdict::Undecided);
    EXPECT_TRUE(r.line.empty());
    EXPECT_LE(r.nodes, 50u + 256u);
    // A board already won needs no search.
    EXPECT_EQ(Solver::Solve(ModelOf({}, "", 8)).verdict, Verdict::Winnable);
}
