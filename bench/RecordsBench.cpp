// The largest saved game a store may hold: reading one at the stored-value bound, and
// saving a game at the undo bound.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "data/GameData.h"
#include "data/Security.h"
#include "data/SerializerHelper.h"
#include "engine/prefs/PlayerPrefs.h"
#include "support/HeadlessApp.h"

namespace {

// Linux gives ru_maxrss in KiB, so 2048 becomes 2. It is the peak of the whole process so far and
// never falls, so benchmarks run earlier in the same process count too.
double PeakMegabytes() {
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return static_cast<double>(use.ru_maxrss) / 1024.0;
}

// Undo steps enough that the scrambled record just fits the stored-value bound.
std::string ValueAtTheBound() {
    GameData g;
    g.Intial();
    std::string steps;
    // Stops at three quarters of the bound less 1000 bytes, which leaves room for the other fields
    // and for growth in scrambling; a bound of 8000 would stop the steps at about 5000.
    while (steps.size() < engine::PrefStore::kMaxValueBytes * 3 / 4 - 1000)
        steps += (steps.empty() ? "" : "|") + StepAction{-2, 11, false, 104}.ToString();
    g.StepActionList = steps;
    return Security::Encrypt(SerializerHelper::Serialize(g));
}

// The stored value is made once, untimed; each pass decrypts it, parses it and rebuilds the step
// list from its string.
void BM_LoadGameDataAtTheValueBound(benchmark::State& state) {
    HeadlessApp app(HeadlessApp::Options::Bare());
    const std::string stored = ValueAtTheBound();
    for (auto _ : state) {
        auto g = SerializerHelper::Deserialize<GameData>(*Security::Decrypt(stored));
        std::string error;
        g->RebuildLists(error);
        benchmark::DoNotOptimize(g->stepActions->size());
    }
    state.counters["stored_MB"] = static_cast<double>(stored.size()) / (1 << 20);
    state.counters["peak_rss_MB"] = PeakMegabytes();
}
BENCHMARK(BM_LoadGameDataAtTheValueBound)->Unit(benchmark::kMillisecond);

void BM_SaveGameDataAtTheUndoBound(benchmark::State& state) {
    HeadlessApp app(HeadlessApp::Options::Bare());
    GameData g;
    g.Intial();
    g.stepActions->assign(GameData::kMaxUndoSteps, StepAction{-2, 11, false, 104});
    std::size_t bytes = 0;
    for (auto _ : state) {
        // The steps were put in the list, not the string, so the strings must be refreshed before
        // serializing; that conversion is part of the measured save.
        g.RefreshStringLists();
        bytes = Security::Encrypt(SerializerHelper::Serialize(g)).size();
    }
    state.counters["stored_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_SaveGameDataAtTheUndoBound)->Unit(benchmark::kMillisecond);

}  // namespace
