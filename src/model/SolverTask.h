#pragma once
// The solver away from the frame loop: a search started on the main thread whose answer is
// picked up there later. It runs either on a thread of its own or, where there are no
// threads (the browser build without pthreads) or runs must replay exactly (the headless
// game), in slices the main thread gives it each frame.
//
// Hand-over with a thread: the task's thread owns the solver and everything it holds; the
// main thread shares with it only the stop flag (atomic) and the answer (one slot under a
// mutex, written once by the thread, taken once by the main thread). Cancel and the
// destructor stop the thread and wait for it, which takes at most one slice (a few ms).
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "model/Solver.h"

class SolverTask {
  public:
    enum class Runner { Thread, Slices };
    // A thread where the build has them, unless slices are preferred.
    static Runner DefaultRunner();
    static bool ThreadsAvailable();
    // Slices for every task made from now on: a headless run replays exactly only when the
    // searches advance with its frames, not with the clock.
    static void PreferSlices(bool slices);

    explicit SolverTask(Runner runner = DefaultRunner());
    ~SolverTask();
    SolverTask(const SolverTask&) = delete;
    SolverTask& operator=(const SolverTask&) = delete;

    // Starts solving `board` (any search still running is cancelled first).
    void Start(const BoardModel& board, SolveLimits limits);
    // Stops the search; its answer is dropped.
    void Cancel();
    // From the main thread every frame. In slices, searches `nodes` positions more (about
    // 3 ms for 1000); with a thread, does nothing.
    void Tick(std::uint64_t nodes = kSliceNodes);
    // The answer, once, when the search has ended; nothing while it runs or when none runs.
    std::optional<SolveResult> Take();
    bool Busy() const { return busy_; }
    // How soon the main thread must call Tick and Take again: at once while the search runs
    // in slices (a sleeping loop would stall it), within kThreadPoll while a thread searches,
    // never (infinity) when no search runs.
    double SecondsUntilDue() const;
    static constexpr double kThreadPoll = 0.05;
    Runner runner() const { return runner_; }

    // Positions a slice searches: a few ms on a phone.
    static constexpr std::uint64_t kSliceNodes = 1000;

  private:
    void Join();

    Runner runner_;
    bool busy_ = false;                  // started and not yet taken (main thread only)
    std::unique_ptr<Solver> sliced_;     // the search run in slices
    std::thread thread_;                 // the search's own thread
    std::atomic<bool> stop_{false};      // set by the main thread, read by the search's
    std::mutex answerMutex_;             // guards answer_
    std::optional<SolveResult> answer_;  // written once by the search's thread
};
