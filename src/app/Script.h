#pragma once
// Automation scripts: one command a line, blank lines and # comments allowed; points in
// design units (origin at the screen centre, y up).
//   wait SECONDS | tap X Y | doubletap X Y | press X Y | move X Y | release X Y
//   drag X1 Y1 X2 Y2 [STEPS] | back | key NAME | pause | resume | quit | dump FILE
//   screenshot FILE | idle SECONDS (a window runs its own frame loop for that long, as it
//   does for a player; headless it is the same as wait) | window WIDTH HEIGHT (the window,
//   or the headless screen, takes that size in pixels) | fullscreen (a window goes to or
//   leaves full screen); the game sees either change from the next frame on
// key presses and releases a key as a player does: "key ctrl+z", "key 3", "key space".
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace engine {
class Engine;
}

struct ScriptCommand {
    enum class Kind {
        Wait,
        Tap,
        DoubleTap,
        Press,
        Move,
        Release,
        Drag,
        Back,
        Key,
        Pause,
        Resume,
        Quit,
        Dump,
        Screenshot,
        Idle,
        Window,
        Fullscreen
    };
    Kind kind;
    int line = 0;
    std::vector<double> nums;
    std::string path;
    engine::KeyChord chord;  // of key
};

// False with "line N: message" in `error` for the first line that cannot be read.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);

// What a script runs against: a frame of the app, and the current frame as a picture.
class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    virtual engine::Engine& engine() = 0;
    virtual void Frame() = 0;
    virtual bool Screenshot(const std::string& path) = 0;
    // `seconds` of the app left to itself; by default fixed frames, as `wait` runs.
    virtual void Idle(double seconds);
    // The screen becomes width x height pixels, seen by the game from the next frame on; by
    // default the engine's screen.
    virtual void Resize(int width, int height);
    // Full screen on or off; nothing without a window.
    virtual void ToggleFullscreen() {}
};

// The pointer and key gestures of the script language, shared with the test fixture. Each
// runs the frames it needs: a tap presses, runs a frame, releases and runs a frame.
namespace Gesture {
void Tap(ScriptHost& host, double x, double y);
// Two taps, the second going down 0.1 s after the first.
void DoubleTap(ScriptHost& host, double x, double y);
void Press(ScriptHost& host, double x, double y);
void Move(ScriptHost& host, double x, double y);
void Release(ScriptHost& host, double x, double y);
void Drag(ScriptHost& host, double x1, double y1, double x2, double y2, int steps = 10);
void Back(ScriptHost& host);
// The key goes down with its modifiers, a frame runs, it comes up, a frame runs.
void Key(ScriptHost& host, engine::KeyChord chord);
}  // namespace Gesture

// Runs every command; false with "line N: message" in `error` for one that could not run.
// Stops after `quit`.
bool RunScript(const std::vector<ScriptCommand>& commands, ScriptHost& host, std::string& error);
