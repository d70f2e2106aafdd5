#include "engine/backend/web/BrowserLoop.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <memory>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/WindowLoop.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

struct Loop {
    Engine& engine;
    SdlWindow& window;
    int fpsCap;
    BrowserLoopHooks hooks;
    WindowFrames frames{engine};
    double last = BrowserLoopNow();
};
std::unique_ptr<Loop> loop;

void Step(Loop& l) {
    const double t = BrowserLoopNow();
    l.window.PollEvents(l.engine);
    l.engine.Step(t - l.last);
    l.last = t;
    if (l.engine.drewLastStep()) l.window.Present();
    if (l.hooks.afterStep) l.hooks.afterStep();
}

void Stop() {
    emscripten_cancel_main_loop();
    const std::function<void()> quit = std::move(loop->hooks.quit);
    loop.reset();
    if (quit) quit();
}

void Turn() {
    if (!loop) return;
    Loop& l = *loop;
    if (l.hooks.beforeTurn && l.hooks.beforeTurn()) {
        l.last = BrowserLoopNow();
        if (l.engine.quitRequested()) Stop();
        return;
    }
    const double frame = FrameSeconds(l.engine, l.fpsCap);
    const double due = l.engine.SecondsUntilDue(kIdleTick);
    const bool pending = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    const double next = l.last + std::max(frame, pending ? 0.0 : due);
    // Display frames come at their own rate, a little early or late: a frame due within half
    // of one is taken now rather than a whole display frame later.
    if (BrowserLoopNow() < next - frame / 2) return;
    Step(l);
    if (l.engine.quitRequested()) Stop();
}

}  // namespace

double BrowserLoopNow() {
    return emscripten_get_now() / 1000.0;
}

void StartBrowserLoop(Engine& engine, SdlWindow& window, int fpsCap, BrowserLoopHooks hooks) {
    loop.reset(new Loop{engine, window, fpsCap, std::move(hooks)});
    emscripten_set_main_loop(Turn, 0, 0);
}

void StepBrowserLoopNow() {
    if (!loop) return;
    Step(*loop);
    if (loop->engine.quitRequested()) Stop();
}

}  // namespace engine
