#pragma once
// The frame loop of a player's window. It steps the engine only when there is something to
// do and sleeps in between: at the frame rate while anything moves; while the picture is
// still, until the next timer, sequence or countdown of an Update is due (the table's clock
// at its next second, the background-sound timer, the home page's next wiggle), at most
// kIdleTick; and it wakes for input at once. The step after a sleep covers all of it. A
// frame that changes nothing is neither drawn nor presented.
namespace engine {

class Engine;
class SdlWindow;

struct WindowLoopOptions {
    int fpsCap = 0;       // frames per second at most; 0: the engine's target, or 60
    double seconds = -1;  // return after this long; negative: when the app quits
};

// The longest sleep of a still screen, for anything that waits without saying when.
inline constexpr double kIdleTick = 1.0;

// False once the window was closed.
bool RunWindowLoop(Engine& engine, SdlWindow& window, const WindowLoopOptions& options);

// Seconds between two frames of a window: the cap, or the engine's target when lower, or
// 1/60 when neither is set.
double FrameSeconds(const Engine& engine, int fpsCap);

// The longest step that follows a wait planned to end `plannedWait` seconds after the last
// step: all of the wait, a frame late at most (a longer gap is a stall, and is not caught up).
double LongestStepAfter(double plannedWait, double frame);

// While it lives, `engine` draws only frames whose picture changed, and the whole picture
// after the window was uncovered or resized; the first frame draws all of it.
class WindowFrames {
  public:
    explicit WindowFrames(Engine& engine);
    ~WindowFrames();
    WindowFrames(const WindowFrames&) = delete;
    WindowFrames& operator=(const WindowFrames&) = delete;

  private:
    Engine& engine_;
    bool drewWhenChanged_;
};

}  // namespace engine
