/*
 * Reads automation scripts and plays them against a ScriptHost. ParseScript turns text into
 * ScriptCommands, checking verbs, argument counts and ranges against the table in Specs, so a bad
 * line is found before anything runs. RunScript then carries the commands out in order, sending
 * input through the Gesture functions, which queue events on the engine and call Frame so that
 * they are processed. Points go through At, which turns design units into screen pixels.
 */
#include "app/Script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "app/Dump.h"
#include "engine/core/Engine.h"
#include "engine/core/Numbers.h"
#include "engine/ui/UIRoot.h"

namespace {

using Kind = ScriptCommand::Kind;

// What a verb takes: a count of numbers from minNums to maxNums, or, with path set, the rest of
// the line as a file name. A new verb needs a row in Specs, a Kind and a case in RunScript. The
// key verb is parsed by its kind, so its counts are not used.
struct Spec {
    Kind kind;
    int minNums, maxNums;
    bool path;
};

const std::map<std::string, Spec>& Specs() {
    static const std::map<std::string, Spec> specs{
        {"wait", {Kind::Wait, 1, 1, false}},
        {"tap", {Kind::Tap, 2, 2, false}},
        {"doubletap", {Kind::DoubleTap, 2, 2, false}},
        {"press", {Kind::Press, 2, 2, false}},
        {"move", {Kind::Move, 2, 2, false}},
        {"release", {Kind::Release, 2, 2, false}},
        {"drag", {Kind::Drag, 4, 5, false}},
        {"back", {Kind::Back, 0, 0, false}},
        {"key", {Kind::Key, 0, 0, false}},
        {"pause", {Kind::Pause, 0, 0, false}},
        {"resume", {Kind::Resume, 0, 0, false}},
        {"quit", {Kind::Quit, 0, 0, false}},
        {"dump", {Kind::Dump, 0, 0, true}},
        {"screenshot", {Kind::Screenshot, 0, 0, true}},
        {"idle", {Kind::Idle, 1, 1, false}},
        {"window", {Kind::Window, 2, 2, false}},
        {"fullscreen", {Kind::Fullscreen, 0, 0, false}},
    };
    return specs;
}

// The whole word must be a number, and a finite one. The range checks in ParseScript are written
// as "below or above the limit", which a NaN would slip past, and the results are later cast to
// integers.
bool ParseNumber(const std::string& s, double& v) {
    const char* e = s.data() + s.size();
    auto r = engine::FromCharsGeneral(s.data(), e, v);
    return r.ec == std::errc{} && r.ptr == e && std::isfinite(v);
}

// Scripts stand for a player's finger. Points beyond the screen are taken at its edge: no touch
// lands outside it, and the table's column arithmetic stays within int.
engine::PointerEvent At(engine::PointerPhase phase, double x, double y) {
    // The origin is at the screen centre, so y runs from minus half to plus half of the design
    // height. The height is asked for on each call, not kept from an earlier one.
    const double halfHeight = engine::UIRoot::DesignHeight() / 2.0;
    const engine::Vec2 p = engine::UIRoot::DesignToScreen(
        {static_cast<float>(std::clamp(x, -400.0, 400.0)),
         static_cast<float>(std::clamp(y, -halfHeight, halfHeight))});
    return {phase, p.x, p.y, true};
}

// The longest wait a script may ask for: a day of frames.
constexpr double kMaxWaitSeconds = 86400;
// A screen's side in pixels, as --size takes it.
constexpr int kMinSide = 64, kMaxSide = 8192;

}  // namespace

// Commands are appended to out as lines are accepted, so after a failure it still holds those
// before the bad line. Blank and comment lines add no command but do count towards the line number
// in messages.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        const auto hash = raw.find('#');
        // The comment is cut before the words are read, so a # ends a file name as well. Without
        // one, hash is npos and substr keeps the whole line.
        const std::string body = raw.substr(0, hash);
        std::istringstream words(body);
        std::string verb;
        if (!(words >> verb)) continue;
        auto fail = [&](const std::string& msg) {
            error = "line " + std::to_string(lineNo) + ": " + msg;
            return false;
        };
        auto it = Specs().find(verb);
        if (it == Specs().end()) return fail("unknown command \"" + verb + "\"");
        const Spec& spec = it->second;
        ScriptCommand cmd{spec.kind, lineNo, {}, {}, {}};
        // A key name is a word rather than a number, so this verb has its own branch. Unknown
        // names fail here, before the script has started.
        if (spec.kind == Kind::Key) {
            std::string name, extra;
            if (!(words >> name)) return fail("key needs a key name, such as ctrl+z or 3");
            if (words >> extra) return fail("key takes one key name, not \"" + extra + "\"");
            const auto chord = engine::Input::ParseChord(name);
            if (!chord) return fail("\"" + name + "\" is not a key");
            cmd.chord = *chord;
        } else if (spec.path) {
            std::string rest;
            // Reads to the end of the line so a file name may hold spaces; only the blanks around
            // it are trimmed. "dump my file.json  # end" gives "my file.json".
            std::getline(words, rest);
            const auto b = rest.find_first_not_of(" \t");
            const auto e = rest.find_last_not_of(" \t");
            if (b == std::string::npos) return fail(verb + " needs a file name");
            cmd.path = rest.substr(b, e - b + 1);
        } else {
            std::string w;
            while (words >> w) {
                double v = 0;
                if (!ParseNumber(w, v)) return fail("\"" + w + "\" is not a number");
                cmd.nums.push_back(v);
            }
            // The count is settled before the checks below, which index into nums.
            const int n = static_cast<int>(cmd.nums.size());
            if (n < spec.minNums || n > spec.maxNums)
                return fail(
                    verb + " takes " + std::to_string(spec.minNums) +
                    (spec.maxNums != spec.minNums ? " to " + std::to_string(spec.maxNums) : "") +
                    " numbers, not " + std::to_string(n));
            if ((spec.kind == Kind::Wait || spec.kind == Kind::Idle) &&
                (cmd.nums[0] < 0 || cmd.nums[0] > kMaxWaitSeconds))
                return fail(verb + " takes 0 to " +
                            std::to_string(static_cast<int>(kMaxWaitSeconds)) + " seconds");
            // Fractions are refused because RunScript casts the sides to int and would silently
            // cut them off.
            if (spec.kind == Kind::Window &&
                (cmd.nums[0] != std::floor(cmd.nums[0]) || cmd.nums[1] != std::floor(cmd.nums[1]) ||
                 cmd.nums[0] < kMinSide || cmd.nums[0] > kMaxSide || cmd.nums[1] < kMinSide ||
                 cmd.nums[1] > kMaxSide))
                return fail("window takes whole numbers of pixels from " +
                            std::to_string(kMinSide) + " to " + std::to_string(kMaxSide));
            if (spec.kind == Kind::Drag && n == 5 &&
                (cmd.nums[4] < 1 || cmd.nums[4] > 10000 || cmd.nums[4] != std::floor(cmd.nums[4])))
                return fail("drag STEPS must be a whole number from 1 to 10000");
        }
        out.push_back(std::move(cmd));
    }
    return true;
}

void ScriptHost::Idle(double seconds) {
    // Sixty frames make a second, rounded to the nearest frame: 0.5 runs 30 frames, while 0.008
    // comes to 0.48 and runs none.
    for (long i = std::lround(seconds * 60.0); i > 0; --i)
        Frame();
}

void ScriptHost::Resize(int width, int height) {
    engine().SetScreenSize(width, height);
}

namespace Gesture {
namespace {
// One event, one frame: the engine sees a press, a move and a release in separate frames, never
// two of them together.
void Pointer(ScriptHost& host, engine::PointerPhase phase, double x, double y) {
    host.engine().QueuePointer(At(phase, x, y));
    host.Frame();
}
}  // namespace

void Press(ScriptHost& host, double x, double y) {
    Pointer(host, engine::PointerPhase::Down, x, y);
}
void Move(ScriptHost& host, double x, double y) {
    Pointer(host, engine::PointerPhase::Move, x, y);
}
void Release(ScriptHost& host, double x, double y) {
    Pointer(host, engine::PointerPhase::Up, x, y);
}

void Tap(ScriptHost& host, double x, double y) {
    Press(host, x, y);
    Release(host, x, y);
}

void DoubleTap(ScriptHost& host, double x, double y) {
    Tap(host, x, y);
    // The first tap takes two frames, press and release, and four more follow, so the second press
    // comes six frames after the first: 0.1 s at 60 frames a second.
    for (int i = 0; i < 4; ++i)
        host.Frame();
    Tap(host, x, y);
}

void Drag(ScriptHost& host, double x1, double y1, double x2, double y2, int steps) {
    // At least one move is needed, or the pointer would jump to the end point at the release.
    steps = std::max(1, steps);
    Press(host, x1, y1);
    for (int i = 1; i <= steps; ++i) {
        // t runs from 1/steps to 1, so the last move is already at the end point when the release
        // comes. From 0 to 100 in 4 steps the moves are at 25, 50, 75 and 100, and the drag takes
        // 6 frames with press and release.
        const double t = static_cast<double>(i) / steps;
        Move(host, x1 + (x2 - x1) * t, y1 + (y2 - y1) * t);
    }
    Release(host, x2, y2);
}

void Back(ScriptHost& host) {
    Key(host, {engine::KeyCode::Escape, engine::NoMods});
}

void Key(ScriptHost& host, engine::KeyChord chord) {
    host.engine().QueueKey(chord.key, true, chord.mods);
    // This frame lets the engine see the key held before the release is queued.
    host.Frame();
    host.engine().QueueKey(chord.key, false, chord.mods);
    host.Frame();
}
}  // namespace Gesture

bool RunScript(const std::vector<ScriptCommand>& commands, ScriptHost& host, std::string& error) {
    engine::Engine& e = host.engine();
    for (const ScriptCommand& c : commands) {
        // The cases index into this without checking, relying on the counts ParseScript enforced.
        // Commands built by hand must keep to them.
        const auto& n = c.nums;
        switch (c.kind) {
            case Kind::Wait:
                // Runs its frames directly, whereas idle goes through a virtual method that a host
                // may replace with its own loop.
                for (long i = std::lround(n[0] * 60.0); i > 0; --i)
                    host.Frame();
                break;
            case Kind::Idle:
                host.Idle(n[0]);
                break;
            case Kind::Window:
                host.Resize(static_cast<int>(n[0]), static_cast<int>(n[1]));
                break;
            case Kind::Fullscreen:
                host.ToggleFullscreen();
                break;
            case Kind::Tap:
                Gesture::Tap(host, n[0], n[1]);
                break;
            case Kind::DoubleTap:
                Gesture::DoubleTap(host, n[0], n[1]);
                break;
            case Kind::Press:
                Gesture::Press(host, n[0], n[1]);
                break;
            case Kind::Move:
                Gesture::Move(host, n[0], n[1]);
                break;
            case Kind::Release:
                Gesture::Release(host, n[0], n[1]);
                break;
            case Kind::Drag:
                // The step count is the optional fifth number; without it a drag makes 10 moves.
                Gesture::Drag(host, n[0], n[1], n[2], n[3],
                              n.size() > 4 ? static_cast<int>(n[4]) : 10);
                break;
            case Kind::Back:
                Gesture::Back(host);
                break;
            case Kind::Key:
                Gesture::Key(host, c.chord);
                break;
            case Kind::Pause:
            case Kind::Resume:
                e.QueueApplicationPause(c.kind == Kind::Pause);
                host.Frame();
                break;
            case Kind::Quit:
                e.QueueApplicationQuit();
                // One more frame so the queued quit is processed; commands after it are skipped,
                // and that counts as success.
                host.Frame();
                return true;
            case Kind::Dump: {
                std::ofstream f(c.path, std::ios::binary | std::ios::trunc);
                f << BuildDump(e) << '\n';
                f.close();  // a full disk shows only when the buffer is written out
                if (!f) {
                    error = "line " + std::to_string(c.line) + ": cannot write " + c.path;
                    return false;
                }
                break;
            }
            case Kind::Screenshot:
                if (!host.Screenshot(c.path)) {
                    error = "line " + std::to_string(c.line) + ": cannot write " + c.path;
                    return false;
                }
                break;
        }
    }
    return true;
}
