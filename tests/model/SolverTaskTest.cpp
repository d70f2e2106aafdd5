// The solver away from the frame loop: on its own thread or in slices the same answer,
// handed over once; cancelled or restarted, the old search's answer never arrives.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "model/SolverTask.h"

namespace {

BoardModel DealOf(int mode, std::uint32_t n) {
    Deal::Order stock;
    Deal::StockOf(mode, n, stock);
    return BoardModel::Opening(stock);
}

SolveLimits Nodes(std::uint64_t n) {
    SolveLimits limits;
    limits.nodes = n;
    limits.seconds = 1e9;
    return limits;
}

// Waits (ticking, as the frame loop does) until the task hands its answer over.
std::optional<SolveResult> Await(SolverTask& task) {
    for (int i = 0; i < 200000; ++i) {
        task.Tick();
        if (auto r = task.Take()) return r;
        if (task.runner() == SolverTask::Runner::Thread)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return std::nullopt;
}

}  // namespace

TEST(SolverTask, AThreadAndSlicesGiveTheSameAnswerOnce) {
    const BoardModel board = DealOf(2, 5);
    const SolveResult direct = Solver::Solve(board, Nodes(100000));
    for (const auto runner : {SolverTask::Runner::Thread, SolverTask::Runner::Slices}) {
        SolverTask task(runner);
        EXPECT_FALSE(task.Busy());
        EXPECT_FALSE(task.Take());
        task.Start(board, Nodes(100000));
        EXPECT_TRUE(task.Busy());
        const auto r = Await(task);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->verdict, direct.verdict);
        EXPECT_EQ(r->line, direct.line);
        EXPECT_EQ(r->nodes, direct.nodes);
        EXPECT_FALSE(task.Busy());
        EXPECT_FALSE(task.Take()) << "handed over once";
    }
}

TEST(SolverTask, ACancelledOrReplacedSearchNeverAnswers) {
    for (const auto runner : {SolverTask::Runner::Thread, SolverTask::Runner::Slices}) {
        SolverTask task(runner);
        // A search far too long to finish, cancelled at once: nothing comes.
        task.Start(DealOf(3, 9), Nodes(50000000));
        task.Tick();
        task.Cancel();
        EXPECT_FALSE(task.Busy());
        task.Tick();
        EXPECT_FALSE(task.Take());
        // Replaced: only the second search's answer arrives.
        task.Start(DealOf(3, 9), Nodes(50000000));
        const BoardModel small = DealOf(1, 3);
        task.Start(small, Nodes(100000));
        const auto r = Await(task);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->line, Solver::Solve(small, Nodes(100000)).line);
    }
    // Destroyed mid-search: it stops and goes.
    SolverTask running(SolverTask::Runner::Thread);
    running.Start(DealOf(3, 9), Nodes(50000000));
}
