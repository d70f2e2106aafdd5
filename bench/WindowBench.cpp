// Frames of the table as a player's window draws them without a graphics card: into the
// window's own surface with SDL's software renderer, sent to the display where it changed.
// Needs a display (bench/startup --frames runs these under Xvfb when there is none);
// skipped without one.
//   BM_WindowTableFrame/W/H       a whole dealt table, drawn and presented
//   BM_WindowColumnsFrame/N       a whole table of ten columns of N cards (1280x720)
//   BM_WindowDragFrame            a frame of a run following the finger (changed areas only)
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BoardLayout.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/ui/UIRoot.h"
#include "support/HeadlessApp.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"

namespace {

struct WindowTable {
    std::unique_ptr<HeadlessApp> app;
    std::unique_ptr<engine::SdlWindow> window;
    std::string error;

    WindowTable(int w, int h) {
        HeadlessApp::Options o;
        o.width = w;
        o.height = h;
        app = std::make_unique<HeadlessApp>(o);
        CommonSetting::Instance().LaunchCount = 1;
        PlayerData::Instance().NotFirstGame = true;
        window = engine::SdlWindow::Open("bench", w, h, error);
        if (!window) return;
        window->Restore({w, h, false}, false);
        window->Show();
        engine::Engine& e = app->engine();
        e.SetRenderer(&window->renderer());
        e.drawWhenChanged = true;
        Frame();
    }
    ~WindowTable() {
        if (app) app->engine().SetRenderer(nullptr);
        window.reset();
    }
    bool ok() const { return window != nullptr; }
    void Frame() {
        window->PollEvents(app->engine());
        app->Frame();
        if (app->engine().drewLastStep()) window->Present();
    }
    void Run(double seconds) {
        for (int i = static_cast<int>(seconds * 60); i > 0; --i)
            Frame();
    }
    // A new game of `mode` after its opening deal.
    void Deal(int mode) {
        GameData::Instance().playMode = mode;
        GameData::Instance().IsContinue = false;
        GamePage::Instance()->Show(true);
        Run(5);
    }
};

// Columns of `perColumn` cards, the first face down, the rest face up in runs of one suit
// where the rank allows; the cards left over wait in the stock.
void Columns(WindowTable& t, int perColumn) {
    GamePage& p = *GamePage::Existing();
    p.ClearLists();
    t.Frame();
    LayColumns(p, perColumn, 50);
    t.Run(0.5);
}

void WholeFrames(benchmark::State& state, WindowTable& t) {
    int cards = 0;
    for (auto _ : state) {
        t.app->engine().RequestFullFrame();
        t.Frame();
        cards = t.app->engine().lastDrawCost().drawCalls;
    }
    state.counters["quads"] = cards;
}

void BM_WindowTableFrame(benchmark::State& state) {
    WindowTable t(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!t.ok()) return state.SkipWithError(("no window: " + t.error).c_str());
    t.Deal(3);
    WholeFrames(state, t);
}
BENCHMARK(BM_WindowTableFrame)
    ->Args({1280, 720})
    ->Args({2400, 1080})
    ->Unit(benchmark::kMicrosecond);

void BM_WindowColumnsFrame(benchmark::State& state) {
    WindowTable t(1280, 720);
    if (!t.ok()) return state.SkipWithError(("no window: " + t.error).c_str());
    t.Deal(3);
    Columns(t, static_cast<int>(state.range(0)));
    WholeFrames(state, t);
}
BENCHMARK(BM_WindowColumnsFrame)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMicrosecond);

// The last card of column 4 picked up and moved to and fro by a few pixels each frame.
void BM_WindowDragFrame(benchmark::State& state) {
    WindowTable t(1280, 720);
    if (!t.ok()) return state.SkipWithError(("no window: " + t.error).c_str());
    t.Deal(1);
    GamePage& p = *GamePage::Existing();
    const engine::Vec3 at = p.Column(4)->back()->gameObject()->WorldPosition();
    engine::Engine& e = t.app->engine();
    auto pointer = [&](engine::PointerPhase phase, float x, float y) {
        const engine::Vec2 s = engine::UIRoot::DesignToScreen({x, y});
        e.QueuePointer({phase, s.x, s.y, false});
        t.Frame();
    };
    pointer(engine::PointerPhase::Down, at.x, at.y - 20);
    for (int i = 1; i <= 8; ++i)
        pointer(engine::PointerPhase::Move, at.x + 4.f * i, at.y - 20 - 3.f * i);
    t.Run(0.5);
    int frame = 0;
    for (auto _ : state) {
        const float dx = (frame % 20 < 10 ? frame % 10 : 10 - frame % 10) * 4.f;
        pointer(engine::PointerPhase::Move, at.x + 32 + dx, at.y - 44 - dx);
        ++frame;
    }
    pointer(engine::PointerPhase::Up, at.x + 32, at.y - 44);
}
BENCHMARK(BM_WindowDragFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

// The home page left alone: every step of its loop (most draw nothing; a button's wiggle
// draws a few frames at a time), its buttons' turns already kept.
void BM_WindowHomeStep(benchmark::State& state) {
    WindowTable t(1280, 720);
    if (!t.ok()) return state.SkipWithError(("no window: " + t.error).c_str());
    t.Run(30);
    int drawn = 0;
    for (auto _ : state) {
        t.Frame();
        drawn += t.app->engine().drewLastStep();
    }
    state.counters["drawn"] = benchmark::Counter(drawn, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WindowHomeStep)->Unit(benchmark::kMicrosecond);
