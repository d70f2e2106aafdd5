#include "engine/backend/web/BrowserLoop.h"

#include <SDL2/SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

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
    double planned = 0;     // how long after `last` the next step was last planned for
    long frameRequest = 0;  // a pending requestAnimationFrame
    long timeout = 0;       // a pending setTimeout
    bool held = false;
};
std::unique_ptr<Loop> loop;

void Turn();

EM_BOOL OnAnimationFrame(double, void*) {
    if (loop) loop->frameRequest = 0;
    Turn();
    return EM_FALSE;
}

void OnTimeout(void*) {
    if (loop) loop->timeout = 0;
    Turn();
}

void CancelCalls(Loop& l) {
    if (l.frameRequest) emscripten_cancel_animation_frame(l.frameRequest);
    if (l.timeout) emscripten_clear_timeout(l.timeout);
    l.frameRequest = l.timeout = 0;
}

void CallAtNextFrame(Loop& l) {
    if (l.frameRequest) return;
    CancelCalls(l);
    l.frameRequest = emscripten_request_animation_frame(OnAnimationFrame, nullptr);
}

// A turn at `at` on the loop's clock: the next display frame when that is near, otherwise a
// timeout (display frames cost the page a composited frame each, even when nothing changes).
void CallAt(Loop& l, double at) {
    const double frame = FrameSeconds(l.engine, l.fpsCap);
    const double wait = at - BrowserLoopNow();
    if (wait < frame * 1.5) return CallAtNextFrame(l);
    if (l.timeout) return;
    CancelCalls(l);
    l.timeout = emscripten_set_timeout(OnTimeout, wait * 1000, nullptr);
}

// Input from the page does not wait out a still screen's timeout.
int WakeOnInput(void*, SDL_Event*) {
    if (loop && loop->timeout && !loop->held) CallAtNextFrame(*loop);
    return 0;
}

void Stop() {
    CancelCalls(*loop);
    SDL_DelEventWatch(WakeOnInput, nullptr);
    const std::function<void()> quit = std::move(loop->hooks.quit);
    loop.reset();
    if (quit) quit();
}

void Step(Loop& l) {
    const double t = BrowserLoopNow();
    l.window.PollEvents(l.engine);
    l.engine.Step(t - l.last, LongestStepAfter(l.planned, FrameSeconds(l.engine, l.fpsCap)));
    l.last = t;
    const bool drew = l.engine.drewLastStep();
    if (drew) l.window.Present();
    if (l.hooks.afterStep) l.hooks.afterStep(drew);
}

// When the next frame is due, as the desktop's loop decides it.
double NextDue(Loop& l) {
    const double frame = FrameSeconds(l.engine, l.fpsCap);
    const bool pending = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
    double next = l.last + std::max(frame, pending ? 0.0 : l.engine.SecondsUntilDue(kIdleTick));
    l.planned = next - l.last;
    if (l.hooks.beforeTurnDue) {
        const double script = l.hooks.beforeTurnDue();
        if (script >= 0) next = std::min(next, BrowserLoopNow() + script);
    }
    return next;
}

void Turn() {
    if (!loop || loop->held) return;
    Loop& l = *loop;
    if (l.hooks.beforeTurn && l.hooks.beforeTurn()) l.last = BrowserLoopNow();
    if (l.engine.quitRequested()) return Stop();
    const double frame = FrameSeconds(l.engine, l.fpsCap);
    const double next = NextDue(l);
    // Display frames come at their own rate, a little early or late: a frame due within half
    // of one is taken now rather than a whole display frame later.
    if (BrowserLoopNow() >= next - frame / 2) {
        Step(l);
        if (l.engine.quitRequested()) return Stop();
        return CallAt(l, NextDue(l));
    }
    CallAt(l, next);
}

}  // namespace

double BrowserLoopNow() {
    return emscripten_get_now() / 1000.0;
}

void StartBrowserLoop(Engine& engine, SdlWindow& window, int fpsCap, BrowserLoopHooks hooks) {
    loop.reset(new Loop{engine, window, fpsCap, std::move(hooks)});
    SDL_AddEventWatch(WakeOnInput, nullptr);
    CallAtNextFrame(*loop);
}

void StepBrowserLoopNow() {
    if (!loop) return;
    // A held game has had no time pass.
    if (loop->held) loop->last = BrowserLoopNow();
    Step(*loop);
    if (loop->engine.quitRequested()) return Stop();
    if (!loop->held) CallAt(*loop, NextDue(*loop));
}

void WakeBrowserLoop() {
    if (loop && !loop->held) CallAtNextFrame(*loop);
}

void HoldBrowserLoop(bool held) {
    if (!loop || loop->held == held) return;
    loop->held = held;
    if (held) return CancelCalls(*loop);
    loop->last = BrowserLoopNow();
    CallAtNextFrame(*loop);
}

}  // namespace engine
