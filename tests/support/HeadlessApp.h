#pragma once
// A fresh engine and game, headless, with a temporary data folder, a screen size and a
// seed. Runs frames, taps and drags at design points, presses back, and reads objects by
// name path, sounds played, addresses opened and the log. Everything the game keeps in
// singletons is cleared when the fixture ends.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/Script.h"
#include "engine/backend/headless/Headless.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

class HeadlessApp final : public ScriptHost {
  public:
    struct Options {
        int width = 1280;
        int height = 720;
        float dpi = 160;
        std::uint64_t seed = 1;
        bool withGame = true;   // false: the UI root and camera only
        std::string dataDir;    // empty: a new temporary folder, removed at the end
        std::string assetsDir;  // empty: the source tree's assets
        int prefsBusyTimeoutMs = engine::EngineConfig{}.prefsBusyTimeoutMs;
        bool keyboard = true;  // false: a phone, which offers no keyboard shortcuts

        // The UI root and camera only, no game.
        static Options Bare(std::uint64_t seed = 1) {
            Options o;
            o.withGame = false;
            o.seed = seed;
            return o;
        }
    };

    HeadlessApp();
    explicit HeadlessApp(Options options);
    ~HeadlessApp() override;

    engine::Engine& engine() override { return *engine_; }
    void Frame() override { backend_->Step(); }
    bool Screenshot(const std::string& path) override { return backend_->Screenshot(path); }

    void RunFrames(int frames) { backend_->RunFrames(frames); }
    void RunSeconds(double seconds) { backend_->RunSeconds(seconds); }
    // One step as a player's window takes it: a frame while anything moves, else one step
    // over the sleep until the next thing is due (at most the idle tick and `atMost`).
    // Returns the seconds stepped.
    double StepWhenDue(double atMost);
    void Tap(double x, double y) { Gesture::Tap(*this, x, y); }
    void DoubleTap(double x, double y) { Gesture::DoubleTap(*this, x, y); }
    void Press(double x, double y) { Gesture::Press(*this, x, y); }
    void Move(double x, double y) { Gesture::Move(*this, x, y); }
    void Release(double x, double y) { Gesture::Release(*this, x, y); }
    void Drag(double x1, double y1, double x2, double y2, int steps = 10) {
        Gesture::Drag(*this, x1, y1, x2, y2, steps);
    }
    void Back() { Gesture::Back(*this); }
    // A key by its script name ("ctrl+z", "3", "space"), pressed and released; false when
    // the name is no key.
    bool Key(const std::string& name);
    void Pause();
    void Resume();
    void Quit();

    // An object by its path of names below the UI root ("HomePage/bg/btnStart").
    engine::GameObject* Find(const std::string& path) const;
    template <class T>
    T* Get(const std::string& path) const {
        engine::GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    engine::GameObject* uiRoot() const { return uiRoot_; }

    // Since the last Clear...() call.
    std::vector<std::string> Sounds() const;
    void ClearSounds();
    std::vector<std::string> Urls() const;
    std::vector<std::string> LogLines(engine::LogLevel atLeast = engine::LogLevel::Warning) const;
    void ClearLog();

    const std::string& dataDir() const { return dataDir_; }
    engine::Headless& backend() { return *backend_; }

  private:
    std::string dataDir_;
    bool ownsDataDir_ = false;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Headless> backend_;
    engine::GameObject* uiRoot_ = nullptr;
    std::size_t soundMark_ = 0, logMark_ = 0;
};

// A game launched to its first frame the way the game tests want it: sound effects on, not
// a first launch (so no first-launch help), and the first-game tip on or off.
struct GameLaunch {
    int width = 1280;
    int height = 720;
    float dpi = 160;
    std::uint64_t seed = 1;
    bool notFirstGame = true;
    std::string dataDir;
    bool keyboard = true;
};
std::unique_ptr<HeadlessApp> LaunchGame(const GameLaunch& launch);

// A unique empty folder under the system's temporary folder.
std::string MakeTempDir(const std::string& prefix = "fennick-test");
// The same on a memory disk (/dev/shm) where there is one: for tests that sync files often,
// which a real disk makes slow.
std::string MakeMemoryTempDir(const std::string& prefix);
