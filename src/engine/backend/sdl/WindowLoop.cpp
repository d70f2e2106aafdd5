/*
 * Runs a window's frames until it closes, the engine asks to quit or a time limit passes. Each
 * pass works out when the next step is due, sleeps until then or until input arrives, then queues
 * the events, steps the engine and presents what it drew. The planned wait is kept because it
 * bounds the time the following step may cover.
 */
#include "engine/backend/sdl/WindowLoop.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/SdlWindow.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

// An uncovered or resized window needs its whole picture again.
int WatchExposure(void* engine, SDL_Event* ev) {
    if (ev->type == SDL_WINDOWEVENT && (ev->window.event == SDL_WINDOWEVENT_EXPOSED ||
                                        ev->window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
        static_cast<Engine*>(engine)->RequestFullFrame();
    return 0;
}

// Rounded up and at least 1: a wait of 0 ms would return at once and the loop would spin through
// the last fraction of a millisecond.
Uint32 Millis(double seconds) {
    return static_cast<Uint32>(std::max(1.0, std::ceil(seconds * 1000)));
}

}  // namespace

double FrameSeconds(const Engine& engine, int fpsCap) {
    int cap = fpsCap;
    if (engine.targetFrameRate > 0 && (cap <= 0 || engine.targetFrameRate < cap))
        cap = engine.targetFrameRate;
    return 1.0 / (cap > 0 ? cap : 60);
}

double LongestStepAfter(double plannedWait, double frame) {
    return plannedWait + frame;
}

WindowFrames::WindowFrames(Engine& engine)
    : engine_(engine), drewWhenChanged_(engine.drawWhenChanged) {
    SDL_AddEventWatch(WatchExposure, &engine_);
    engine_.drawWhenChanged = true;
    engine_.RequestFullFrame();
}

WindowFrames::~WindowFrames() {
    SDL_DelEventWatch(WatchExposure, &engine_);
    engine_.drawWhenChanged = drewWhenChanged_;
}

bool RunWindowLoop(Engine& engine, SdlWindow& window, const WindowLoopOptions& options) {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
    const WindowFrames frames(engine);
    const double start = now();
    double last = start, planned = 0;
    auto step = [&](double t) {
        engine.Step(t - last, LongestStepAfter(planned, FrameSeconds(engine, options.fpsCap)));
        last = t;
        if (engine.drewLastStep()) window.Present();
    };
    bool open = true;
    while (open && !engine.quitRequested()) {
        const double t = now();
        if (options.seconds >= 0 && t - start >= options.seconds) break;
        const double frame = FrameSeconds(engine, options.fpsCap);
        const double due = engine.SecondsUntilDue(kIdleTick);
        const bool pending = SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE;
        // With a 1/60 s frame and 0.4 s until due, the next step is at last + 0.4, or at last +
        // 1/60 when input is waiting.
        double next = last + std::max(frame, pending ? 0.0 : due);
        if (options.seconds >= 0) next = std::min(next, start + options.seconds);
        planned = next - last;
        if (t < next) {
            // A wait for events would return at once with input already queued, so this sleeps out
            // the rest of the frame.
            if (pending || due < frame) {
                SDL_Delay(static_cast<Uint32>((next - t) * 1000));
            } else if (SDL_WaitEventTimeout(nullptr, static_cast<int>(Millis(next - t)))) {
                // Input after a still moment: time catches up first, as it would have at
                // full rate (a timer that ran out meanwhile acts before the touch does),
                // and the input is read a frame later.
                if (now() - last >= frame) step(now());
                // The wait left the event in the queue, so the next pass finds it pending and
                // plans a single frame.
                continue;
            }
        }
        // After the window closes, one last step still runs before the loop ends.
        open = window.PollEvents(engine);
        step(now());
    }
    return open;
}

}  // namespace engine
