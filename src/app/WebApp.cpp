// The app in a browser page: main sets everything up and hands the frame loop to the page,
// which then calls the functions below (web/page/fennick.js):
//   fennick_run(text)        runs lines of the script language; the page's promise resolves
//                            when Module.fennickScriptDone(id, error) is called
//   fennick_dump()           the automation dump, as the script's dump command writes it
//   fennick_page_hidden(h)   the page was hidden or shown: the application's pause
//   fennick_assets_arrived() an asset the game had wanted has been fetched
//   fennick_back()           the system's back (the page's history back): the back key
//   fennick_hold(h)          a phone turned upright: the game stands still, paused, until
//                            it is turned back
//   fennick_set_insets(...)  the safe-area insets around the canvas, in pixels, for the dump
#ifdef __EMSCRIPTEN__
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <deque>
#include <iostream>
#include <string>

#include "app/App.h"
#include "app/AppRun.h"
#include "app/Dump.h"
#include "app/Json.h"
#include "app/Script.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/web/BrowserLoop.h"
#include "engine/core/Engine.h"

namespace {

// Lives as long as the page: the page calls the loop back after main has returned.
AppRun* app = nullptr;

struct PageScript {
    int id = 0;
    std::vector<ScriptCommand> commands;
    std::size_t next = 0;
    double idleUntil = -1;  // an idle command lets the page's own loop run until then
};
std::deque<PageScript> scripts;
int lastScriptId = 0;
bool backUp = false;           // the back key went down in the last step and comes up in the next
int insets[4] = {0, 0, 0, 0};  // left, top, right, bottom

EM_JS(void, PageScriptDone, (int id, const char* error),
      { Module.fennickScriptDone(id, UTF8ToString(error)); });
EM_JS(void, PageAfterStep, (int drew), { Module.fennickAfterStep(drew); });
EM_JS(void, PageQuit, (), { Module.fennickQuit(); });
EM_JS(void, PageFailed, (int status), { Module.fennickFailed(status); });

void ScriptDone(int id, const std::string& error) {
    PageScriptDone(id, error.c_str());
}

// Runs what the page asked for, up to an idle; true when it ran frames of its own.
bool RunPageScripts() {
    bool ran = false;
    while (!scripts.empty()) {
        PageScript& s = scripts.front();
        if (s.idleUntil >= 0) {
            if (engine::BrowserLoopNow() < s.idleUntil) return ran;
            s.idleUntil = -1;
        }
        std::vector<ScriptCommand> chunk;
        while (s.next < s.commands.size() && s.commands[s.next].kind != ScriptCommand::Kind::Idle)
            chunk.push_back(s.commands[s.next++]);
        std::string error;
        ran = ran || !chunk.empty();
        if (!RunScript(chunk, *app->host, error)) {
            const int id = s.id;
            scripts.pop_front();
            ScriptDone(id, error);
            continue;
        }
        if (s.next < s.commands.size()) {
            s.idleUntil = engine::BrowserLoopNow() + s.commands[s.next++].nums.at(0);
            return ran;
        }
        const int id = s.id;
        scripts.pop_front();
        ScriptDone(id, "");
    }
    return ran;
}

// How soon the page's scripts want a turn: the end of an idle, at once, or never.
double ScriptsDue() {
    if (scripts.empty()) return -1;
    const double until = scripts.front().idleUntil;
    return until < 0 ? 0 : std::max(0.0, until - engine::BrowserLoopNow());
}

void AfterStep(bool drew) {
    if (backUp) {
        backUp = false;
        app->engine->QueueKey(engine::KeyCode::Escape, false);
        engine::WakeBrowserLoop();
    }
    PageAfterStep(drew ? 1 : 0);
}

void WriteInsets(JsonWriter& j) {
    j.Key("insets").BeginObject();
    j.Key("left").Int(insets[0]);
    j.Key("top").Int(insets[1]);
    j.Key("right").Int(insets[2]);
    j.Key("bottom").Int(insets[3]);
    j.EndObject();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int fennick_run(const char* text) {
    const int id = ++lastScriptId;
    PageScript s;
    s.id = id;
    std::string error;
    if (!app || !app->engine) {
        ScriptDone(id, "the game is not running");
    } else if (!ParseScript(text ? text : "", s.commands, error)) {
        ScriptDone(id, error);
    } else {
        scripts.push_back(std::move(s));
        engine::WakeBrowserLoop();
    }
    return id;
}

EMSCRIPTEN_KEEPALIVE const char* fennick_dump() {
    static std::string text;
    text = app && app->engine ? BuildDump(*app->engine) : std::string("null");
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE void fennick_page_hidden(int hidden) {
    if (!app || !app->window) return;
    app->window->SetPaused(*app->engine, hidden != 0);
    // The page may not call back again before it is gone: save now.
    engine::StepBrowserLoopNow();
}

EMSCRIPTEN_KEEPALIVE void fennick_back() {
    if (!app || !app->engine) return;
    // Down in one frame, up in the next, as a key is pressed.
    app->engine->QueueKey(engine::KeyCode::Escape, true);
    backUp = true;
    engine::WakeBrowserLoop();
}

EMSCRIPTEN_KEEPALIVE void fennick_hold(int held) {
    if (!app || !app->window) return;
    if (held) {
        app->window->SetPaused(*app->engine, true);
        engine::StepBrowserLoopNow();  // the pause saves the records
        engine::HoldBrowserLoop(true);
    } else {
        engine::HoldBrowserLoop(false);
        app->window->SetPaused(*app->engine, false);
    }
}

EMSCRIPTEN_KEEPALIVE void fennick_set_insets(int left, int top, int right, int bottom) {
    insets[0] = left;
    insets[1] = top;
    insets[2] = right;
    insets[3] = bottom;
    GetDumpHooks().screen = WriteInsets;
}

EMSCRIPTEN_KEEPALIVE void fennick_assets_arrived() {
    if (!app || !app->engine) return;
    app->window->audio().AssetsArrived();
    app->engine->RequestFullFrame();
    engine::WakeBrowserLoop();
}

}  // extern "C"

int RunApp(int argc, const char* const* argv) {
    app = new AppRun();
    const int opened = OpenApp(argc, argv, *app);
    if (opened >= 0) {
        PageFailed(opened);
        return opened;
    }
    engine::BrowserLoopHooks hooks;
    hooks.beforeTurn = RunPageScripts;
    hooks.beforeTurnDue = ScriptsDue;
    hooks.afterStep = AfterStep;
    hooks.quit = [] {
        CloseApp(*app);
        PageQuit();
    };
    engine::StartBrowserLoop(*app->engine, *app->window, app->options.fps, std::move(hooks));
    return 0;
}

#endif  // __EMSCRIPTEN__
