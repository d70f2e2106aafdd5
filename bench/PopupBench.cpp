// The first opening of each pop-up, drawn every frame with the software renderer at
// 1280x720: the time of the slowest frame from the opening (building it included) until it
// has settled. Every iteration starts a new app, so nothing is decoded or cached yet.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

#include "data/GameData.h"
#include "screens/GameOverPop.h"
#include "screens/HelpPop.h"
#include "screens/HomePage.h"
#include "screens/NewGamePop.h"
#include "screens/PausePop.h"
#include "screens/PromptOnlyKingCanMovePop.h"
#include "screens/QuitPop.h"
#include "screens/ReStartPop.h"
#include "screens/WinPop.h"
#include "support/HeadlessApp.h"
#include "table/GamePage.h"

namespace {

using Clock = std::chrono::steady_clock;

// Launches a new game app, shows the home page and gives it half a second, so that its own
// appearance falls outside the measured frames.
std::unique_ptr<HeadlessApp> HomeApp() {
    auto app = LaunchGame({});
    HomePage::Instance()->Show(true);
    app->RunSeconds(0.5);
    return app;
}

// Swaps the home page for a new game in mode 3. The five seconds let the opening deal play before
// a pop-up is measured over the table.
void OnTable(HeadlessApp& app) {
    HomePage::Instance()->gameObject()->SetActive(false);
    GameData::Instance().playMode = 3;
    GameData::Instance().IsContinue = false;
    GamePage::Instance()->Show(true);
    app.RunSeconds(5);
}

// Reports one time per iteration, that of its slowest frame, and keeps the largest of them apart.
// With slowest frames of 12, 15 and 11 ms the benchmark's time is their mean, 12.7 ms, and
// worst_ms is 15.
void FirstOpening(benchmark::State& state, bool table, const std::function<void()>& open) {
    double worst = 0;
    for (auto _ : state) {
        auto app = HomeApp();
        if (table) OnTable(*app);
        app->backend().DrawEveryFrame(true);
        // One drawn frame before the clock starts, so the first drawing of the page underneath is
        // not charged to the pop-up.
        app->Frame();
        double slowest = 0;
        for (int frame = 0; frame < 40; ++frame) {
            const auto t0 = Clock::now();
            // Opened inside the timed span of frame 0, so building the pop-up counts towards that
            // frame.
            if (frame == 0) open();
            app->Frame();
            slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - t0).count());
        }
        app->backend().DrawEveryFrame(false);
        worst = std::max(worst, slowest);
        state.SetIterationTime(slowest);
    }
    state.counters["worst_ms"] = worst * 1000;
}

// The opener is captured by value because the benchmark runs long after this call has returned.
// Manual time makes the library use what SetIterationTime was given instead of the length of the
// whole iteration, which includes launching the app.
void Register(const char* name, bool table, std::function<void()> open) {
    benchmark::RegisterBenchmark(
        name, [table, open](benchmark::State& s) { FirstOpening(s, table, open); })
        ->UseManualTime()
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
}

// The initializer runs before main, so the benchmarks are registered by the time the library is
// asked to run them. No app exists yet at that point: the openers look up their page when they are
// called, which also gives them the page of the current iteration's app.
const int registered = [] {
    auto home = [] { return HomePage::Instance(); };
    Register("BM_FirstOpening/ModeSelectPop", false, [=] { home()->OnNewGameRelease(nullptr); });
    Register("BM_FirstOpening/ResetPop", false, [=] { home()->OnResetRelease(nullptr); });
    Register("BM_FirstOpening/RatePop", false, [=] { home()->OnRateUsRelease(nullptr); });
    Register("BM_FirstOpening/MoregamePop", false, [=] { home()->OnMoregameRelease(nullptr); });
    Register("BM_FirstOpening/HelpPop", false, [=] { home()->OnHelpRelease(nullptr); });
    // Both calls fall in frame 0, so its time covers opening the help and then going on to its
    // tips.
    Register("BM_FirstOpening/HelpPopRules", false, [=] {
        home()->OnHelpRelease(nullptr);
        HelpPop::Instance()->OnTipsRelease();
    });
    Register("BM_FirstOpening/HelpPopFirstLaunch", false,
             [] { HelpPop::Instance()->Show(true, true); });
    Register("BM_FirstOpening/SettingPop", false, [=] { home()->OnSettingRelease(nullptr); });
    Register("BM_FirstOpening/QuitPop", false, [] { QuitPop::Instance()->Show(true); });
    Register("BM_FirstOpening/ReStartPop", false, [] { ReStartPop::Instance()->Show(true); });
    // From here on most openers ask for the table; this one needs it, as it calls the handler of
    // the game page that OnTable has shown.
    Register("BM_FirstOpening/PausePop", true,
             [] { GamePage::Existing()->OnPauseRelease(nullptr); });
    Register("BM_FirstOpening/NewGamePop", true, [] { NewGamePop::Instance()->Show(true); });
    Register("BM_FirstOpening/PromptOnlyKingCanMovePop", true,
             [] { PromptOnlyKingCanMovePop::Instance()->Show(true); });
    Register("BM_FirstOpening/GameOverPop", true, [] { GameOverPop::Instance()->Show(true); });
    Register("BM_FirstOpening/WinPop", true, [] { WinPop::Instance()->Show(true); });
    return 0;
}();

}  // namespace
