/*
 * Sets up an engine, its headless backend and the scene for one test, and turns the test's calls
 * into queued events, gestures and frames. The data folder is settled first because the engine's
 * configuration needs it; the engine, the backend and the scene then follow in that order, and the
 * destructor takes the engine side down in reverse. Sounds and log lines are read from growing
 * lists through marks, so clearing only moves a mark.
 */
#include "support/HeadlessApp.h"

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <random>

#include "app/Scene.h"
#include "data/CommonSetting.h"
#include "data/PlayerData.h"
#include "engine/audio/Audio.h"
#include "engine/backend/sdl/WindowLoop.h"
#include "model/SolverTask.h"

namespace fs = std::filesystem;

namespace {
// The process id, a counter and a random number keep names apart between processes, threads and
// runs.
std::string MakeDirIn(const fs::path& parent, const std::string& prefix) {
    static std::atomic<int> counter{0};
    std::random_device rd;
    for (;;) {
        fs::path p = parent / (prefix + "-" + std::to_string(getpid()) + "-" +
                               std::to_string(counter++) + "-" + std::to_string(rd() % 100000));
        std::error_code ec;
        // create_directories returns true only when it made the folder, so a name already taken
        // leads to another try and the caller gets an empty folder.
        if (fs::create_directories(p, ec)) return p.string();
    }
}
}  // namespace

std::string MakeTempDir(const std::string& prefix) {
    return MakeDirIn(fs::temp_directory_path(), prefix);
}

std::string MakeMemoryTempDir(const std::string& prefix) {
    std::error_code ec;
    // The memory disk must both exist and be writable; otherwise the ordinary temporary folder is
    // used.
    const bool shm = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0;
    return MakeDirIn(shm ? fs::path("/dev/shm") : fs::temp_directory_path(), prefix);
}

HeadlessApp::HeadlessApp() : HeadlessApp(Options{}) {}

HeadlessApp::HeadlessApp(Options o) {
    if (o.dataDir.empty()) {
        dataDir_ = MakeTempDir();
        // Only a folder made here is deleted at the end. One passed in belongs to the caller, who
        // may start another app on it.
        ownsDataDir_ = true;
    } else {
        dataDir_ = o.dataDir;
    }
    engine::EngineConfig cfg;
    cfg.dataDir = dataDir_;
    cfg.assetsDir = o.assetsDir.empty() ? std::string(FENNICK_ASSETS_DIR) : o.assetsDir;
    cfg.screenWidth = o.width;
    cfg.screenHeight = o.height;
    cfg.dpi = o.dpi;
    cfg.seed = o.seed;
    cfg.echoLog = false;
    cfg.prefsBusyTimeoutMs = o.prefsBusyTimeoutMs;
    cfg.keyboard = o.keyboard;
    engine_ = std::make_unique<engine::Engine>(cfg);
    backend_ = std::make_unique<engine::Headless>(*engine_);
    // As the headless binary: the game's searches advance with the frames.
    SolverTask::PreferSlices(true);
    uiRoot_ = BuildScene(o.withGame);
}

HeadlessApp::~HeadlessApp() {
    // The backend was built on a reference to the engine, so it goes first, and the folder is
    // removed only after the engine has gone.
    backend_.reset();
    engine_.reset();
    if (ownsDataDir_) {
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }
}

bool HeadlessApp::Key(const std::string& name) {
    const auto chord = engine::Input::ParseChord(name);
    // A name that does not parse sends nothing and steps no frame.
    if (chord) Gesture::Key(*this, *chord);
    return chord.has_value();
}

void HeadlessApp::Pause() {
    // The event is only queued here; the frame that follows delivers it, so its effects are
    // visible on return.
    engine_->QueueApplicationPause(true);
    Frame();
}
void HeadlessApp::Resume() {
    engine_->QueueApplicationPause(false);
    Frame();
}
void HeadlessApp::Quit() {
    engine_->QueueApplicationQuit();
    Frame();
}

engine::GameObject* HeadlessApp::Find(const std::string& path) const {
    return uiRoot_ ? uiRoot_->Find(path) : nullptr;
}

std::vector<std::string> HeadlessApp::Sounds() const {
    const auto& all = engine_->audio().played();
    // Limiting the mark to the list's size keeps the range valid and gives an empty result if the
    // list is shorter than the mark.
    return {all.begin() + static_cast<long>(std::min(soundMark_, all.size())), all.end()};
}
void HeadlessApp::ClearSounds() {
    soundMark_ = engine_->audio().played().size();
}

std::vector<std::string> HeadlessApp::Urls() const {
    return engine_->openedUrls();
}

std::vector<std::string> HeadlessApp::LogLines(engine::LogLevel atLeast) const {
    std::vector<std::string> out;
    const auto& lines = engine::Log::Lines();
    for (std::size_t i = std::min(logMark_, lines.size()); i < lines.size(); ++i)
        if (lines[i].level >= atLeast) out.push_back(lines[i].text);
    return out;
}
void HeadlessApp::ClearLog() {
    logMark_ = engine::Log::Lines().size();
}

std::unique_ptr<HeadlessApp> LaunchGame(const GameLaunch& launch) {
    HeadlessApp::Options o;
    o.width = launch.width;
    o.height = launch.height;
    o.dpi = launch.dpi;
    o.seed = launch.seed;
    o.dataDir = launch.dataDir;
    o.keyboard = launch.keyboard;
    auto app = std::make_unique<HeadlessApp>(o);
    CommonSetting::Instance().IsSound = true;
    // Raises a count of 0 to 1 and leaves a stored 5 as it is. The settings are made before the
    // first frame, because that is when the root decides whether this is a first launch.
    CommonSetting::Instance().LaunchCount = std::max(CommonSetting::Instance().LaunchCount, 1);
    PlayerData::Instance().NotFirstGame = launch.notFirstGame;
    app->RunFrames(1);
    return app;
}

double HeadlessApp::StepWhenDue(double atMost) {
    constexpr double kFrame = 1 / 60.0;
    // The wait is never shorter than one frame: with the next event 0.5 s away and atMost 0.2 it
    // is 0.2 s, and with atMost 0 it is 1/60 s.
    const double wait = std::min(std::max(kFrame, engine_->SecondsUntilDue(engine::kIdleTick)),
                                 std::max(kFrame, atMost));
    engine_->Step(wait, engine::LongestStepAfter(wait, kFrame));
    return wait;
}
