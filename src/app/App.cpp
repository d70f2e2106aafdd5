#include "app/App.h"

#include <SDL2/SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/AppRun.h"
#include "app/AssetLookup.h"
#include "app/Options.h"
#include "app/Scene.h"
#include "app/Script.h"
#include "app/Solve.h"
#include "engine/backend/headless/Headless.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/WindowLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DataFolderLock.h"
#include "engine/platform/WindowState.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Render.h"
#include "model/SolverTask.h"
#include "table/GamePage.h"

namespace fs = std::filesystem;

namespace {

std::string DefaultDataDir() {
#if defined(__EMSCRIPTEN__)
    const std::string s = "/data";  // the page mounts the browser's storage there
#elif defined(__linux__)
    // SDL would take an empty HOME for the root folder.
    std::string s = engine::UserDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"),
                                           "Fennick", "Fennick Solitaire");
#else
    char* p = SDL_GetPrefPath("Fennick", "Fennick Solitaire");
    std::string s = p ? p : "";
    SDL_free(p);
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
#endif
    return s.empty() ? std::string(".fennick-data") : s;
}

class HeadlessHost final : public ScriptHost {
  public:
    explicit HeadlessHost(engine::Engine& e) : e_(e), backend_(e) {}
    engine::Engine& engine() override { return e_; }
    void Frame() override { backend_.Step(); }
    bool Screenshot(const std::string& path) override { return backend_.Screenshot(path); }

  private:
    engine::Engine& e_;
    engine::Headless backend_;
};

class WindowHost final : public ScriptHost {
  public:
    WindowHost(engine::Engine& e, engine::SdlWindow& w, int fpsCap)
        : e_(e), w_(w), fpsCap_(fpsCap) {}
    engine::Engine& engine() override { return e_; }
    // Scripts run at fixed 1/60 s steps in a window too, so they replay exactly.
    void Frame() override {
        w_.PollEvents(e_);
        e_.drawNextFrame = true;
        e_.Step(1.0 / 60.0);
        w_.Present();
    }
    // A presented GL frame cannot be read back: the picture is drawn again to be read.
    bool Screenshot(const std::string& path) override {
        engine::RenderScene(e_, w_.renderer());
        const bool ok = w_.SaveScreenshot(path);
        w_.Present();
        return ok;
    }
    void Idle(double seconds) override { engine::RunWindowLoop(e_, w_, {fpsCap_, seconds}); }
    // As a player's window manager would: the window changes, and the game hears of it in
    // the next frame (in the player's own loop when the next command is `idle`).
    void Resize(int width, int height) override { SDL_SetWindowSize(w_.handle(), width, height); }
    void ToggleFullscreen() override { w_.ToggleFullscreen(); }

  private:
    engine::Engine& e_;
    engine::SdlWindow& w_;
    int fpsCap_;
};

// Applies the remembered size and full-screen state (unless --size asked for one), then shows
// the window; the screen size is known before the scene is built.
void ShowWindow(engine::Engine& e, engine::SdlWindow& w, const Options& opt,
                const std::string& assets) {
#ifdef __EMSCRIPTEN__
    // The page is the window: the canvas fills it, whatever size was asked for.
    (void)opt;
    (void)assets;
#else
    const engine::WindowState asked{opt.width, opt.height, false};
    if (opt.sizeGiven)
        w.Restore(asked, false);
    else
        w.Restore(engine::LoadWindowState(e.prefs(), asked), true);
    // The icon is not part of the first frame (decoding it is).
    w.AfterFirstFrame([&w, icon = assets + "/Icons/128.png"] { w.SetIcon(icon); });
#endif
    w.Show();
    int ow = 0, oh = 0;
    w.OutputSize(ow, oh);
    e.SetScreenSize(ow, oh);
}

// -1 to go on, or the exit status of a run that ends with the command line: help, the
// version, a solve, a line that cannot be read.
int ReadCommandLine(int argc, const char* const* argv, Options& opt) {
    std::string err;
    if (!ParseOptions(argc, argv, opt, err)) {
        std::cerr << "fennick-solitaire: " << err << "\n" << UsageText();
        return 2;
    }
    if (opt.help) {
        std::cout << UsageText();
        return 0;
    }
    if (opt.version) {
        std::cout << "fennick-solitaire " << FENNICK_VERSION << "\n";
        return 0;
    }
    if (opt.solve || !opt.solveBoard.empty()) return RunSolve(opt);
    if (opt.headless && opt.script.empty()) {
        std::cerr << "fennick-solitaire: --headless needs --script FILE (there is no one to play)\n"
                  << UsageText();
        return 2;
    }
    return -1;
}

// The folder with Textures/, Sounds/ and Fonts/, or empty once the player has been told
// where it was looked for.
std::string FindAssetsFolder(int argc, const char* const* argv, const Options& opt) {
    std::vector<std::string> tried;
    const std::string assets = FindAssets(
        AssetCandidates(opt.assetsDir, std::getenv("FENNICK_ASSETS"),
                        OwnBinaryPath(argc > 0 ? argv[0] : nullptr), FENNICK_SOURCE_ASSETS_DIR),
        tried);
    if (assets.empty()) {
        std::cerr << "fennick-solitaire: the assets folder (with Packed/, Sounds/, Fonts/) was "
                     "not found; looked in:\n";
        for (auto& t : tried)
            std::cerr << "  " << t << "\n";
        std::cerr << "pass --assets DIR or set FENNICK_ASSETS\n";
    }
    return assets;
}

// Reads and parses the script file; false once the player has been told why not.
bool ReadScriptFile(const std::string& path, std::vector<ScriptCommand>& commands) {
    std::string text, err;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        std::cerr << "fennick-solitaire: the script " << path
                  << " is a folder; --script wants a file\n";
        return false;
    }
    if (!engine::Files::ReadAllText(path, text)) {
        std::cerr << "fennick-solitaire: cannot read the script " << path << "\n";
        return false;
    }
    if (!ParseScript(text, commands, err)) {
        std::cerr << err << "\n";
        return false;
    }
    return true;
}

// Two copies on one folder would each write their own stale view of the records, so the
// game never runs without the folder's lock. False once the player has been told (in a
// message box too when there is a screen).
bool LockDataFolder(engine::DataFolderLock& lock, const std::string& dataDir, bool headless) {
    std::string err;
    const auto held = lock.Acquire(dataDir, err);
    if (held != engine::DataFolderLock::Result::Held) {
        const std::string message =
            held == engine::DataFolderLock::Result::HeldElsewhere
                ? "Another copy of Fennick Solitaire is already using the data folder " + dataDir +
                      ".\nClose that copy first, or pass another --data-dir."
                : "Fennick Solitaire cannot use the data folder " + dataDir + ": " + err +
                      ".\nPass another --data-dir.";
        std::cerr << "fennick-solitaire: " << message << "\n";
        if (!headless)
            SDL_ShowSimpleMessageBox(held == engine::DataFolderLock::Result::HeldElsewhere
                                         ? SDL_MESSAGEBOX_INFORMATION
                                         : SDL_MESSAGEBOX_ERROR,
                                     "Fennick Solitaire", message.c_str(), nullptr);
        return false;
    }
    if (!err.empty()) std::cerr << "fennick-solitaire: " << err << "\n";
    return true;
}

// Opens the window and takes the screen's density (and, in a browser, whether there is a
// keyboard) into cfg; false once the player has been told why there is none.
bool OpenWindow(const Options& opt, std::unique_ptr<engine::SdlWindow>& window,
                engine::EngineConfig& cfg) {
    std::string err;
    window = engine::SdlWindow::Open("Fennick Solitaire", opt.width, opt.height, err);
    if (!window) {
        std::cerr << "fennick-solitaire: cannot open a window: " << err
                  << "\nIs there a display? To run without one, use --headless --script FILE.\n";
        return false;
    }
#ifdef __EMSCRIPTEN__
    // A CSS pixel is the browser's density-independent pixel.
    cfg.dpi = static_cast<float>(160 * emscripten_get_device_pixel_ratio());
    // A phone's or a tablet's browser, whose pointer is a finger (as the page tells a phone
    // too), offers no keyboard shortcuts.
    cfg.keyboard = EM_ASM_INT({ return matchMedia('(pointer: coarse)').matches ? 0 : 1; }) != 0;
#else
    float ddpi = 0;
    if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) cfg.dpi = ddpi;
#endif
    return true;
}

// The engine on the window (when there is one), the host scripts drive it through, and the
// scene with the game.
void StartGame(AppRun& run, const engine::EngineConfig& cfg, const std::string& assets) {
    const Options& opt = run.options;
    run.engine = std::make_unique<engine::Engine>(cfg);
    engine::Engine& e = *run.engine;
    if (run.window) {
        e.SetPlatformHooks(run.window.get());
        e.SetRenderer(&run.window->renderer());
        e.audio().SetDevice(&run.window->audio());
        // What the game saves while it starts waits for its first frame to be seen.
        e.prefs().HoldFlushes(true);
        run.window->AfterFirstFrame([&e] { e.prefs().HoldFlushes(false); });
        ShowWindow(e, *run.window, opt, assets);
    }
    engine::Log::Debug("assets: " + assets);
    if (run.window)
        run.host = std::make_unique<WindowHost>(e, *run.window, opt.fps);
    else
        run.host = std::make_unique<HeadlessHost>(e);
    BuildScene(true);
    if (opt.deal) GamePage::RequestDeal(*opt.deal);
    // Headless, the searches advance with the frames, not with the clock: a script replays
    // exactly.
    SolverTask::PreferSlices(opt.headless);
}

}  // namespace

int OpenApp(int argc, const char* const* argv, AppRun& run) {
    Options& opt = run.options;
    if (const int status = ReadCommandLine(argc, argv, opt); status >= 0) return status;
    const std::string assets = FindAssetsFolder(argc, argv, opt);
    if (assets.empty()) return 1;
    if (!opt.script.empty() && !ReadScriptFile(opt.script, run.commands)) return 1;

    engine::EngineConfig cfg;
    cfg.dataDir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
    if (!LockDataFolder(run.lock, cfg.dataDir, opt.headless)) return 1;
    cfg.assetsDir = assets;
    cfg.screenWidth = opt.width;
    cfg.screenHeight = opt.height;
    cfg.seed = opt.seed;
    if (!opt.headless && !OpenWindow(opt, run.window, cfg)) return 1;
    if (opt.dpi > 0) cfg.dpi = opt.dpi;
    StartGame(run, cfg, assets);
    return -1;
}

void CloseApp(AppRun& run) {
    if (run.engine) {
        engine::Engine& e = *run.engine;
        if (run.window) run.window->ForgetAfterFirstFrame();
        e.prefs().HoldFlushes(false);
        // The window's last size reaches the disk even when the game saved nothing after it.
        if (run.window) e.prefs().Flush();
        e.audio().SetDevice(nullptr);
        e.SetRenderer(nullptr);
        e.SetPlatformHooks(nullptr);
    }
    run.host.reset();
    run.engine.reset();
    run.window.reset();
    SDL_Quit();
}

AppRun::AppRun() = default;
AppRun::~AppRun() = default;

#ifndef __EMSCRIPTEN__
int RunApp(int argc, const char* const* argv) {
    AppRun run;
    const int opened = OpenApp(argc, argv, run);
    if (opened >= 0) return opened;
    int status = 0;
    if (!run.options.script.empty()) {
        std::string err;
        if (!RunScript(run.commands, *run.host, err)) {
            std::cerr << err << "\n";
            status = 1;
        }
    } else {
        engine::RunWindowLoop(*run.engine, *run.window, {run.options.fps, -1});
    }
    CloseApp(run);
    return status;
}
#endif
