#pragma once
// The frame loop of the browser. The page calls it back once per display frame
// (requestAnimationFrame) and nothing may block in between, so each turn decides as the
// desktop's loop does: it steps the engine only when a frame is due (at the frame rate while
// anything moves or input waits, at the idle tick while the picture is still), and a frame
// that changes nothing is neither drawn nor presented. A hidden page gets no display frames:
// its game stands still, as a paused app does.
#include <functional>

namespace engine {

class Engine;
class SdlWindow;

struct BrowserLoopHooks {
    // Before each turn, whether or not it steps (the page's automation runs here); true
    // when it ran frames of its own, after which the loop's clock starts again from now.
    std::function<bool()> beforeTurn;
    // After each step, once it has been presented.
    std::function<void()> afterStep;
    // Once, when the game has quit and the loop has stopped.
    std::function<void()> quit;
};

// Starts the loop and returns at once; the page runs it from then on.
void StartBrowserLoop(Engine& engine, SdlWindow& window, int fpsCap, BrowserLoopHooks hooks);
// Reads input and steps now, due or not: the page is going away and will not call back.
void StepBrowserLoopNow();
// Seconds on the loop's clock (the page's monotonic clock).
double BrowserLoopNow();

}  // namespace engine
