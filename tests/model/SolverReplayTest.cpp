// Every winning line the solver gives is a game the table wins: deals of each variant are
// started by number, solved, and their lines played by taps (a lift and a drop for each
// move, a tap on the stock for each deal), the board compared with the model's after
// every step, until the win screen comes. FENNICK_REPLAY_DEALS sets the deals per variant
// (100 by default; fewer where the suite runs under a sanitizer or an emulator).
#include <cstdlib>

#include "data/GameData.h"
#include "engine/ui/Collider.h"
#include "model/ModelText.h"
#include "model/Solver.h"
#include "table/TableFixture.h"

namespace {

int DealsPerVariant() {
    if (const char* env = std::getenv("FENNICK_REPLAY_DEALS")) return std::max(1, std::atoi(env));
    return 100;
}

// Four-suit lines are the longest: their deals are shared between two shards, which ctest
// runs side by side.
struct Shard {
    int mode;
    int index, count;
};

void PrintTo(const Shard& s, std::ostream* out) {
    *out << "variant " << s.mode << ", deals of shard " << s.index + 1 << " of " << s.count;
}

class SolverReplayTest : public TableTest, public ::testing::WithParamInterface<Shard> {
  protected:
    // Runs frames until the card takes a tap: the table is not busy and the card rests.
    void WaitFor(const PokerCard* card) {
        for (int frame = 0; frame < 120; ++frame) {
            if (!page()->IsBusy() && card->CardBgBoxCollider2D->enabled()) return;
            app().RunFrames(1);
        }
        ADD_FAILURE() << "the card never came to rest";
    }
    void WaitUntilFree() {
        for (int frame = 0; frame < 120 && page()->IsBusy(); ++frame)
            app().RunFrames(1);
    }

    ::testing::AssertionResult SameAs(const BoardModel& b) {
        for (int c = 0; c < 10; ++c)
            if (ColumnText(c) != ModelColumn(b, c))
                return ::testing::AssertionFailure()
                       << "column " << c << " is '" << ColumnText(c) << "', the model has '"
                       << ModelColumn(b, c) << "'";
        if (static_cast<int>(page()->washedCardsList.size()) != b.StockSize() ||
            static_cast<int>(page()->CollectionCardsList_1.size()) != 13 * b.RunsHome())
            return ::testing::AssertionFailure() << "stock or foundation differ";
        return ::testing::AssertionSuccess();
    }

    // Plays one step by taps, as a player would.
    void Play(const ModelStep& step) {
        if (step.IsDeal()) {
            WaitUntilFree();
            TapStock();
            return;
        }
        const PokerCard* lifted = Col(step.From).back();
        WaitFor(lifted);
        TapCard(lifted);
        app().RunFrames(1);
        if (Col(step.To).empty()) {
            app().Tap(GamePage::ColumnPoint(step.To).x, GamePage::ColumnPoint(step.To).y);
        } else {
            const PokerCard* target = Col(step.To).back();
            WaitFor(target);
            TapCard(target);
        }
        app().RunFrames(1);
    }
};

}  // namespace

TEST_P(SolverReplayTest, EveryWinningLineWinsAtTheTable) {
    const int mode = GetParam().mode;
    const int shards = GetParam().count;
    const int wanted = (DealsPerVariant() + shards - 1 - GetParam().index) / shards;
    Open();
    CaptureScreens();
    int replayed = 0;
    std::size_t steps = 0;
    for (std::uint32_t n = 1 + static_cast<std::uint32_t>(GetParam().index);
         replayed < wanted && n <= 1000; n += static_cast<std::uint32_t>(shards)) {
        Deal::Order stock;
        Deal::StockOf(mode, n, stock);
        const BoardModel start = BoardModel::Opening(stock);
        SolveLimits limits;
        limits.nodes = 12000;  // the deals that need more are left to the benchmark
        const SolveResult r = Solver::Solve(start, limits);
        ASSERT_NE(r.verdict, Verdict::NotWinnable) << "deal " << n;
        if (r.verdict != Verdict::Winnable) continue;

        GamePage::RequestDeal(n);
        GameData::Instance().playMode = mode;
        GamePage::DestroyPage();
        app().RunFrames(1);
        GamePage::Instance()->Show(true);
        app().RunSeconds(4.2);
        ASSERT_TRUE(SameAs(start)) << "deal " << n << " opening";
        BoardModel model = start;
        const int wins = winShown;
        for (std::size_t i = 0; i < r.line.size(); ++i) {
            Play(r.line[i]);
            ASSERT_TRUE(model.Play(r.line[i]));
            WaitUntilFree();
            ASSERT_TRUE(SameAs(model))
                << "deal " << n << " after step " << i << " (" << r.line[i].From << "_"
                << r.line[i].To << "_" << r.line[i].CardCount << ")";
        }
        Settle(2.5);
        ASSERT_EQ(winShown, wins + 1) << "deal " << n;
        EXPECT_EQ(page()->CollectionCardsList_1.size(), 104u);
        ++replayed;
        steps += r.line.size();
    }
    EXPECT_EQ(replayed, wanted);
    std::cout << "variant " << mode << ": " << replayed << " lines won at the table, " << steps
              << " steps\n";
}

INSTANTIATE_TEST_SUITE_P(Variants, SolverReplayTest,
                         ::testing::Values(Shard{1, 0, 1}, Shard{2, 0, 1}, Shard{3, 0, 2},
                                           Shard{3, 1, 2}));
