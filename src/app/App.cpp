#include "app/App.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/Options.h"
#include "app/Scene.h"
#include "app/Script.h"
#include "engine/backend/headless/Headless.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/WindowLoop.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Render.h"

namespace fs = std::filesystem;

namespace {

bool HasAssets(const fs::path& p) {
    std::error_code ec;
    return !p.empty() && fs::is_directory(p / "Textures", ec);
}

std::string FindAssets(const Options& o, const char* argv0, std::vector<std::string>& tried) {
    std::vector<fs::path> candidates;
    if (!o.assetsDir.empty()) {
        candidates.push_back(o.assetsDir);
    } else {
        if (const char* env = std::getenv("FENNICK_ASSETS")) candidates.push_back(env);
        std::error_code ec;
        fs::path exe = fs::canonical("/proc/self/exe", ec);
        if (ec) exe = fs::absolute(argv0, ec);
        candidates.push_back(exe.parent_path() / "assets");
        candidates.push_back(exe.parent_path() / ".." / "share" / "fennick-solitaire" / "assets");
        candidates.push_back(FENNICK_SOURCE_ASSETS_DIR);
    }
    for (const auto& c : candidates) {
        tried.push_back(c.string());
        if (HasAssets(c)) return c.lexically_normal().string();
    }
    return {};
}

std::string DefaultDataDir() {
    char* p = SDL_GetPrefPath("Fennick", "Fennick Solitaire");
    std::string s = p ? p : "";
    SDL_free(p);
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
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

  private:
    engine::Engine& e_;
    engine::SdlWindow& w_;
    int fpsCap_;
};

}  // namespace

int RunApp(int argc, const char* const* argv) {
    Options opt;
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
    if (opt.headless && opt.script.empty()) {
        std::cerr << "fennick-solitaire: --headless needs --script FILE (there is no one to play)\n"
                  << UsageText();
        return 2;
    }
    std::vector<std::string> tried;
    const std::string assets = FindAssets(opt, argc > 0 ? argv[0] : "", tried);
    if (assets.empty()) {
        std::cerr << "fennick-solitaire: the assets folder (with Textures/, Sounds/, Fonts/) was "
                     "not found; looked in:\n";
        for (auto& t : tried)
            std::cerr << "  " << t << "\n";
        std::cerr << "pass --assets DIR or set FENNICK_ASSETS\n";
        return 1;
    }
    std::vector<ScriptCommand> commands;
    if (!opt.script.empty()) {
        std::string text;
        if (!engine::Files::ReadAllText(opt.script, text)) {
            std::cerr << "fennick-solitaire: cannot read the script " << opt.script << "\n";
            return 1;
        }
        if (!ParseScript(text, commands, err)) {
            std::cerr << err << "\n";
            return 1;
        }
    }

    std::unique_ptr<engine::SdlWindow> window;
    engine::EngineConfig cfg;
    cfg.dataDir = opt.dataDir.empty() ? DefaultDataDir() : opt.dataDir;
    cfg.assetsDir = assets;
    cfg.screenWidth = opt.width;
    cfg.screenHeight = opt.height;
    cfg.seed = opt.seed;
    if (!opt.headless) {
        window = engine::SdlWindow::Open("Fennick Solitaire", opt.width, opt.height, err);
        if (!window) {
            std::cerr
                << "fennick-solitaire: cannot open a window: " << err
                << "\nIs there a display? To run without one, use --headless --script FILE.\n";
            return 1;
        }
        window->OutputSize(cfg.screenWidth, cfg.screenHeight);
        float ddpi = 0;
        if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) cfg.dpi = ddpi;
    }
    int status = 0;
    {
        engine::Engine e(cfg);
        if (window) {
            e.SetPlatformHooks(window.get());
            e.SetRenderer(&window->renderer());
            e.audio().SetDevice(&window->audio());
        }
        std::unique_ptr<ScriptHost> host;
        if (window)
            host = std::make_unique<WindowHost>(e, *window, opt.fps);
        else
            host = std::make_unique<HeadlessHost>(e);
        BuildScene(true);
        if (!opt.script.empty()) {
            if (!RunScript(commands, *host, err)) {
                std::cerr << err << "\n";
                status = 1;
            }
        } else {
            engine::RunWindowLoop(e, *window, {opt.fps, -1});
        }
        e.audio().SetDevice(nullptr);
        e.SetRenderer(nullptr);
        e.SetPlatformHooks(nullptr);
    }
    window.reset();
    SDL_Quit();
    return status;
}
