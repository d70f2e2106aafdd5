#pragma once
// The frame loop of a player's window. It steps the engine only when there is something to
// do and sleeps in between: at the frame rate while anything moves, at the idle tick while
// the picture is still (the Updates that count down by themselves, such as the table's
// clock and the background-sound timer, need nothing finer), and it wakes for input at
// once. A frame that changes nothing is neither drawn nor presented.
namespace engine {

class Engine;
class SdlWindow;

struct WindowLoopOptions {
    int fpsCap = 0;       // frames per second at most; 0: the engine's target, or 60
    double seconds = -1;  // return after this long; negative: when the app quits
};

// Seconds between the steps of a still screen: below the engine's longest step (0.1 s), so
// no time is lost, and often enough for a clock that shows whole seconds.
inline constexpr double kIdleTick = 1.0 / 12;

// False once the window was closed.
bool RunWindowLoop(Engine& engine, SdlWindow& window, const WindowLoopOptions& options);

// Seconds between two frames of a window: the cap, or the engine's target when lower, or
// 1/60 when neither is set.
double FrameSeconds(const Engine& engine, int fpsCap);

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
