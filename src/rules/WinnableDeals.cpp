#include "rules/WinnableDeals.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "model/Deal.h"

namespace {

std::unique_ptr<WinnableDeals>& Slot() {
    static std::unique_ptr<WinnableDeals> slot;
    return slot;
}

std::optional<SolverTask::Runner>& RunnerWanted() {
    static std::optional<SolverTask::Runner> runner;
    return runner;
}

}  // namespace

WinnableDeals& WinnableDeals::Instance() {
    if (!Slot()) {
        Slot().reset(new WinnableDeals());
        // A proof in flight is stopped with the engine it was started under.
        if (engine::Engine* e = engine::Engine::Current()) e->AtShutdown([] { Slot().reset(); });
    }
    return *Slot();
}

void WinnableDeals::SetRunner(std::optional<SolverTask::Runner> runner) {
    RunnerWanted() = runner;
    Slot().reset();
}

WinnableDeals::WinnableDeals()
    : task_(std::make_unique<SolverTask>(RunnerWanted().value_or(SolverTask::DefaultRunner()))) {}

std::uint64_t WinnableDeals::CandidateNodes(int mode) {
    // About a second of a phone's time for four suits, less for the easier variants (the
    // benchmark's figures: nearly every deal of one or two suits is proved in far less).
    return mode == 3 ? 300000 : 100000;
}

void WinnableDeals::Prove() {
    task_->Tick();
    if (auto result = task_->Take()) {
        if (result->verdict == Verdict::Winnable && provingMode_ >= 1 && provingMode_ <= 3)
            ready_[static_cast<std::size_t>(provingMode_ - 1)].push_back(
                {provingNumber_, std::move(result->line)});
        provingMode_ = 0;
    }
    if (!task_->Busy() && Wanted()) StartNext();
}

void WinnableDeals::StartNext() {
    // The variant with the fewest ready, the easier first among equals.
    int mode = 1;
    for (int m = 2; m <= 3; ++m)
        if (ready_[static_cast<std::size_t>(m - 1)].size() <
            ready_[static_cast<std::size_t>(mode - 1)].size())
            mode = m;
    provingMode_ = mode;
    provingNumber_ = Deal::NumberFromBits(engine::Random::Bits());
    Deal::Order stock;
    Deal::StockOf(mode, provingNumber_, stock);
    SolveLimits limits;
    limits.nodes = CandidateNodes(mode);
    limits.seconds = 1e9;  // the node budget decides, the same on every machine
    task_->Start(BoardModel::Opening(stock), limits);
}

double WinnableDeals::SecondsUntilDue() const {
    if (task_->Busy()) return task_->SecondsUntilDue();
    return Wanted() ? 0 : std::numeric_limits<double>::infinity();
}

std::optional<WinnableDeals::Proven> WinnableDeals::Take(int mode) {
    if (mode < 1 || mode > 3) return std::nullopt;
    auto& ready = ready_[static_cast<std::size_t>(mode - 1)];
    if (ready.empty()) return std::nullopt;
    Proven p = std::move(ready.front());
    ready.pop_front();
    return p;
}

std::size_t WinnableDeals::ReadyCount(int mode) const {
    return mode >= 1 && mode <= 3 ? ready_[static_cast<std::size_t>(mode - 1)].size() : 0;
}

bool WinnableDeals::Wanted() const {
    for (const auto& r : ready_)
        if (r.size() < kReady) return true;
    return false;
}
