/*
 * Runs one deal check at a time, on a worker thread or in slices on the caller's thread. Start
 * launches it, Tick advances a sliced search, and either way the result lands in answer_ under
 * answerMutex_. Take hands it over once and ends the busy state.
 */
#include "model/SolverTask.h"

#include <limits>

bool SolverTask::ThreadsAvailable() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

namespace {
std::atomic<bool> g_preferSlices{false};
}  // namespace

void SolverTask::PreferSlices(bool slices) {
    g_preferSlices = slices;
}

SolverTask::Runner SolverTask::DefaultRunner() {
    return ThreadsAvailable() && !g_preferSlices ? Runner::Thread : Runner::Slices;
}

SolverTask::SolverTask(Runner runner) : runner_(ThreadsAvailable() ? runner : Runner::Slices) {}

SolverTask::~SolverTask() {
    Cancel();
}

void SolverTask::Start(const BoardModel& board, SolveLimits limits) {
    // Assigning over a thread that is still joinable would terminate the program.
    Cancel();
    busy_ = true;
    if (runner_ == Runner::Slices) {
        sliced_ = std::make_unique<Solver>(board, limits);
        return;
    }
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // Cancel left this true, which would end the new search after its first slice.
    stop_ = false;
    // The thread gets its own copy of the board and builds its solver itself: nothing of
    // the search is ever seen by the main thread but the answer.
    thread_ = std::thread([this, board, limits] {
        Solver solver(board, limits);
        while (!solver.Run(kSliceNodes))
            if (stop_.load(std::memory_order_relaxed)) return;
        std::lock_guard<std::mutex> lock(answerMutex_);
        answer_ = solver.Result();
    });
#endif
}

void SolverTask::Cancel() {
    stop_ = true;
    // Joining comes before clearing, since a finishing thread may still store its answer.
    Join();
    sliced_.reset();
    std::lock_guard<std::mutex> lock(answerMutex_);
    answer_.reset();
    busy_ = false;
}

void SolverTask::Tick(std::uint64_t nodes) {
    if (!sliced_) return;
    // With 0 nodes the whole search runs within this call.
    if (sliced_->Run(nodes)) {
        std::lock_guard<std::mutex> lock(answerMutex_);
        answer_ = sliced_->Result();
        sliced_.reset();
    }
}

double SolverTask::SecondsUntilDue() const {
    if (!busy_) return std::numeric_limits<double>::infinity();
    // Slices advance only through Tick, so they are due at once.
    return runner_ == Runner::Slices ? 0 : kThreadPoll;
}

std::optional<SolveResult> SolverTask::Take() {
    std::optional<SolveResult> out;
    {
        std::lock_guard<std::mutex> lock(answerMutex_);
        out.swap(answer_);
    }
    if (out) {
        // Storing the answer is the thread's last work, so this wait is short.
        Join();
        busy_ = false;
    }
    return out;
}

void SolverTask::Join() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    if (thread_.joinable()) thread_.join();
#endif
}
