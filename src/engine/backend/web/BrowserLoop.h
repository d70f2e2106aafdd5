#pragma once
// The frame loop of the browser. Nothing may block in the page, so the loop is a chain of
// callbacks: each turn decides as the desktop's loop does whether a frame is due (at the
// frame rate while anything moves or input waits, at the idle tick while the picture is
// still), steps the engine if so, and asks the page to call back when the next one is due:
// at the next display frame (requestAnimationFrame) while anything moves, otherwise after a
// timeout, which input from the page cuts short. A still screen is neither drawn nor woken
// at the display's rate. A hidden page gets no display frames and slowed timeouts: its game
// barely moves, as a paused app's does.
#include <functional>

namespace engine {

class Engine;
class SdlWindow;

struct BrowserLoopHooks {
    // Before each turn (the page's automation runs here); true when it ran frames of its
    // own, after which the loop's clock starts again from now.
    std::function<bool()> beforeTurn;
    // Seconds until beforeTurn wants another turn (a script waiting out an idle); negative:
    // it wants none.
    std::function<double()> beforeTurnDue;
    // After each step, once it has been presented; whether it drew.
    std::function<void(bool)> afterStep;
    // Once, when the game has quit and the loop has stopped.
    std::function<void()> quit;
};

// Starts the loop and returns at once; the page runs it from then on.
void StartBrowserLoop(Engine& engine, SdlWindow& window, int fpsCap, BrowserLoopHooks hooks);
// Reads input and steps now, due or not: the page is going away and may not call back.
void StepBrowserLoopNow();
// Asks for a turn at the next display frame (something from the page wants the game).
void WakeBrowserLoop();
// While held, the game stands still: no input is read, no time passes for it (the clock
// starts again from the moment it is let go).
void HoldBrowserLoop(bool held);
// Seconds on the loop's clock (the page's monotonic clock).
double BrowserLoopNow();

}  // namespace engine
