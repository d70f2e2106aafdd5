#pragma once
// Deals known to be winnable, for the "Winnable deal" switch. While the player is on the
// home page or the variant chooser with the switch on, the screens call Prove() every
// frame: it keeps a solver busy on candidate deal numbers (drawn from the engine's
// generator, so --seed fixes them) until every variant has two proven deals ready. A new
// game takes one (GamePage::NextDealNumber); when none is ready it deals at random and the
// table says so.
//
// Proving runs on a thread of its own where the build has threads, in slices of a few ms
// per Prove() otherwise (and in a headless run, so that it replays exactly: see
// SolverTask::PreferSlices). Each candidate gets a node budget, not a time budget, so whether a
// number proves winnable does not depend on the machine.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "model/BoardModel.h"
#include "model/SolverTask.h"

class WinnableDeals {
  public:
    struct Proven {
        std::uint32_t number = 0;
        std::vector<ModelStep> line;  // a winning line from the deal's start
    };
    // Proven deals kept ready per variant.
    static constexpr std::size_t kReady = 2;

    static WinnableDeals& Instance();
    // How the proving runs from now on: tests choose; nothing is SolverTask's default.
    static void SetRunner(std::optional<SolverTask::Runner> runner);

    // One frame's worth: picks up a finished proof, starts the next candidate.
    void Prove();
    // A proven deal of the variant (1 to 3), or nothing when none is ready.
    std::optional<Proven> Take(int mode);
    std::size_t ReadyCount(int mode) const;
    // Whether Prove() still has work: some variant has fewer than kReady deals.
    bool Wanted() const;
    // How soon Prove() has work again (infinity when none), so a still screen that proves
    // wakes for it.
    double SecondsUntilDue() const;

    // The node budget of one candidate of the variant.
    static std::uint64_t CandidateNodes(int mode);

  private:
    WinnableDeals();
    void StartNext();

    std::unique_ptr<SolverTask> task_;
    int provingMode_ = 0;  // the variant of the candidate being solved, 0: none
    std::uint32_t provingNumber_ = 0;
    std::array<std::deque<Proven>, 3> ready_;
};
