#pragma once
// The engine: one scene, the frame loop and every service the game reaches through the
// static facades (Time, Input, Screen, Application, Log, Random, PlayerPrefs, ...).
//
// Frame order, fixed and relied on by the game's timings:
//   1. input: application notices, keys, then pointer events through the UI camera
//   2. Start of components not yet started (in creation order)
//   3. Update of every started, enabled component of an active object (creation order)
//   4. timed sequences
//   5. tweens
//   6. deferred destroys (then the renderer frees the pixels only their widgets showed)
//   7. draw (only when a renderer is attached and the frame is to be drawn)
// A component added during a frame gets its Start at the next frame.
//
// Drawing: a player's window draws a frame only when its picture differs from the one on
// the screen (drawWhenChanged), and then, where the renderer keeps its picture, only the
// areas that changed. Nothing needs to flag a change: the draw list of every frame is
// compared with the last one drawn. Scripts, tests and benchmarks ask for every frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Render.h"

namespace engine {

class TweenManager;
class ResourceStore;
class PrefStore;
class AudioSystem;
class UICamera;

struct EngineConfig {
    std::string dataDir;     // holds prefs.sqlite3; persistent-data path is dataDir/files
    std::string assetsDir;   // Packed/ (or Textures/), Sounds/, Fonts/
    int screenWidth = 1280;  // pixels
    int screenHeight = 720;
    float dpi = 160;  // dots per inch; 160 is one pixel per density-independent pixel
    std::optional<std::uint64_t> seed;
    bool echoLog = true;
    // How long opening the preference store waits for a lock held by another process.
    int prefsBusyTimeoutMs = 2000;
    // A keyboard's shortcuts are offered: on a desktop and in a browser, not on a phone.
#ifdef __ANDROID__
    bool keyboard = false;
#else
    bool keyboard = true;
#endif
};

enum class PointerPhase { Down, Move, Up };
struct PointerEvent {
    PointerPhase phase;
    float x, y;           // screen pixels, origin top-left, y down
    bool finger = false;  // a finger on a touch screen rather than a mouse
};

// Receives what the game asks of the outside world; backends forward it (SDL opens the
// address with the system handler, headless only records it).
class PlatformHooks {
  public:
    virtual ~PlatformHooks() = default;
    virtual void OpenURL(const std::string& url) = 0;
};

class Engine {
  public:
    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine being run; null when none exists.
    static Engine* Current();

    // Runs one frame of `unscaledDt` seconds, clamped to `atMost`: a stalled frame never
    // jumps the game further than a tenth of a second, but a loop that slept because nothing
    // was due (SecondsUntilDue) steps over all of its sleep at once.
    static constexpr double kLongestStep = 0.1;
    void Step(double unscaledDt, double atMost = kLongestStep);
    bool drawNextFrame = false;  // draw phase runs only when this is set (or a renderer
                                 // is attached with alwaysDraw)
    bool alwaysDraw = false;
    // With a renderer attached, also draw whenever the picture changed.
    bool drawWhenChanged = false;
    // The picture on the screen was lost (a window uncovered, a target recreated): the next
    // frame draws all of it.
    void RequestFullFrame() { fullFrameRequested_ = true; }
    // Whether the last Step drew, and what the picture of the last drawn frame cost.
    bool drewLastStep() const { return drewLastStep_; }
    const DrawCost& lastDrawCost() const { return lastDrawCost_; }
    // How long from now the next Step has anything to do: 0 while something moves (a tween
    // runs, the last frame drew, a component waits for its Start, input is queued), else the
    // time until the next sequence wakes or the next Update acts by itself
    // (Component::SecondsUntilUpdateDue), at most `atMost`.
    double SecondsUntilDue(double atMost) const;

    // Input, queued for the next frame's input phase.
    void QueuePointer(PointerEvent e);
    void QueueKey(KeyCode key, bool down, unsigned mods = NoMods);
    void QueueApplicationPause(bool paused);
    void QueueApplicationQuit();
    void QueueApplicationLowMemory();

    // Screen, in pixels. A size change is seen by the game on the next frame.
    int screenWidth() const { return config_.screenWidth; }
    int screenHeight() const { return config_.screenHeight; }
    float dpi() const { return config_.dpi; }
    void SetScreenSize(int width, int height);

    const EngineConfig& config() const { return config_; }
    std::string persistentDataPath() const;

    // Scene roots, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    GameObject* FindRoot(std::string_view name) const;
    // Path of names from a root, joined by "/".
    GameObject* FindPath(std::string_view path) const;

    TweenManager& tweens() { return *tweens_; }
    ResourceStore& resources() { return *resources_; }
    PrefStore& prefs() { return *prefs_; }
    AudioSystem& audio() { return *audio_; }

    void SetRenderer(Renderer* renderer) {
        renderer_ = renderer;
        fullFrameRequested_ = true;
    }
    Renderer* renderer() const { return renderer_; }
    void SetPlatformHooks(PlatformHooks* hooks) { hooks_ = hooks; }

    // Recorded for the automation dump and tests.
    void OpenURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return urls_; }
    std::size_t urlDumpCursor = 0;
    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    int targetFrameRate = -1;

    // Rises with every change of an object's active flag, parent or pending destroy, and of
    // a component's enabled flag.
    std::uint64_t hierarchyVersion = 1;

    // Time state (read through the Time facade).
    float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
    double time = 0, realtime = 0;
    std::uint64_t frameCount = 0;

    // Key state of the current frame.
    bool KeyDown(KeyCode k) const { return keysDown_.count(k) > 0; }
    bool KeyUp(KeyCode k) const { return keysUp_.count(k) > 0; }
    bool KeyHeld(KeyCode k) const { return keysHeld_.count(k) > 0; }
    bool KeyDown(KeyChord c) const { return chordsDown_.count({c.key, c.mods}) > 0; }

    // Runs once when the engine ends: singletons of the game register their reset here so
    // that a new engine (the next test) starts clean.
    void AtShutdown(std::function<void()> fn) { shutdownHooks_.push_back(std::move(fn)); }

    // Internal bookkeeping used by GameObject and Component.
    void RegisterRoot(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> DetachRoot(GameObject* obj);
    void RegisterComponent(Component* c);
    void UnregisterComponent(Component* c);
    void QueueDestroy(GameObject* obj);
    void QueueDestroy(Component* c);
    std::uint64_t NextObjectId() { return ++objectIds_; }
    void StartSequence(Component* owner, Sequence seq);
    void StopSequences(const Component* owner);
    bool insideSequencePhase() const { return inSequences_; }

    // Brings what is pending in `root`'s subtree (the sequences of its components and the
    // tweens of its objects, held ones included) to its end at once, as if its time had run
    // out: waits and tweens end in the order they would have, whatever clock they run on,
    // and what they start meanwhile runs too. The clocks themselves do not move. False
    // (logged) when it gave up after `maxEnds` ends: something under `root` never ends.
    bool FastForward(const GameObject* root, int maxEnds = 20000);

  private:
    struct SeqRecord {
        Sequence::Handle h;
        Component* owner;
        std::weak_ptr<Alive> ownerAlive;
    };
    void RunInput();
    void RunStart();
    void RunUpdate();
    void RunSequences();
    // Resumes record i; drops it when it has finished or its owner stopped it.
    void ResumeSequence(std::size_t i);
    void RunDestroys();
    void Draw(bool whole);
    void DeleteObject(GameObject* obj);

    EngineConfig config_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> components_;  // creation order; null where removed
    std::vector<Component*> pendingStart_;
    std::vector<SeqRecord> sequences_;
    std::vector<ObjRef<GameObject>> destroyObjects_;
    std::vector<ObjRef<Component>> destroyComponents_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<ResourceStore> resources_;
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<AudioSystem> audio_;
    Renderer* renderer_ = nullptr;
    PlatformHooks* hooks_ = nullptr;
    std::deque<PointerEvent> pointerQueue_;
    struct KeyEvent {
        KeyCode key;
        bool down;
        unsigned mods;
    };
    std::deque<KeyEvent> keyQueue_;
    std::deque<int> appQueue_;  // 0 resume, 1 pause, 2 quit
    std::set<KeyCode> keysDown_, keysUp_, keysHeld_;
    std::set<std::pair<KeyCode, unsigned>> chordsDown_;  // this frame's presses and their mods
    std::vector<std::string> urls_;
    std::vector<std::function<void()>> shutdownHooks_;
    bool quitRequested_ = false;
    bool fullFrameRequested_ = false;
    bool drewLastStep_ = false;
    std::vector<DrawCommand> drawn_;            // the picture on the screen
    std::vector<DrawCommand> next_;             // the one being made (its memory reused)
    std::set<const SpriteAsset*> goneSprites_;  // shown by widgets destroyed this frame
    int drawnWidth_ = 0, drawnHeight_ = 0;
    DrawCost lastDrawCost_;
    bool inSequences_ = false;
    bool componentsDirty_ = false;
    std::uint64_t objectIds_ = 0;
    std::uint64_t componentOrder_ = 0;
    std::uint64_t fastForwards_ = 0;
    // The waiting components were last looked at under this hierarchy version, and none has
    // been added since: until either changes none of them can start.
    std::uint64_t startVersion_ = 0;
    bool startAdded_ = false;
};

}  // namespace engine
