/*
 * Owns the scene and the services and runs the frame's phases from Step. Components register
 * themselves in lists that the phases walk; a removal in mid-frame leaves a null slot or an empty
 * handle, swept later by RunDestroys or RunSequences, so indexes stay good while game code runs.
 * Input and destroys are queued until their phase. Sequences advance frame by frame in
 * RunSequences or at once in FastForward, both through ResumeSequence.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>
#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Render.h"
#include "engine/ui/UICamera.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
constexpr double kWaitEpsilon = 1e-6;  // sums of 1/60 s steps land within this of the mark
}  // namespace

Engine* Engine::Current() {
    return g_current;
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    assert(!g_current && "only one Engine may run at a time");
    // Set before the services are built: from here Current() returns this engine, although its
    // service pointers are still null until the lines below fill them.
    g_current = this;
    Log::Clear();
    Log::SetEcho(config_.echoLog);
    if (config_.seed)
        Random::Seed(*config_.seed);
    else
        Random::SeedFromDevice();
    std::error_code ec;
    // With an empty dataDir no folder is made and the preferences go to SQLite's in-memory
    // database, so they end with the engine.
    if (!config_.dataDir.empty()) {
        std::filesystem::create_directories(config_.dataDir, ec);
        std::filesystem::create_directories(persistentDataPath(), ec);
    }
    tweens_ = std::make_unique<TweenManager>();
    resources_ = std::make_unique<ResourceStore>(config_.assetsDir);
    prefs_ = std::make_unique<PrefStore>(
        config_.dataDir.empty() ? std::string(":memory:") : config_.dataDir + "/prefs.sqlite3",
        config_.prefsBusyTimeoutMs);
    audio_ = std::make_unique<AudioSystem>();
}

Engine::~Engine() {
    // Scene first (components may still read services in OnDestroy), then the singletons
    // of the game, then the services.
    while (!roots_.empty())
        DeleteObject(roots_.back().get());
    sequences_.clear();
    for (auto& fn : shutdownHooks_)
        fn();
    shutdownHooks_.clear();
    tweens_.reset();
    audio_.reset();
    prefs_.reset();
    resources_.reset();
    // Cleared last, so that the destructors and hooks above can still reach the engine through
    // Current().
    g_current = nullptr;
}

std::string Engine::persistentDataPath() const {
    if (config_.dataDir.empty()) return {};
    return config_.dataDir + "/files";
}

void Engine::SetScreenSize(int width, int height) {
    // A size with a zero or negative side is ignored and the previous one stays in force.
    if (width > 0 && height > 0) {
        config_.screenWidth = width;
        config_.screenHeight = height;
    }
}

GameObject* Engine::FindRoot(std::string_view name) const {
    for (auto& r : roots_)
        if (r->name == name) return r.get();
    return nullptr;
}

GameObject* Engine::FindPath(std::string_view path) const {
    const auto slash = path.find('/');
    // For "Menu/Play" the slash is at 4, so the root is "Menu" and the rest "Play". Without a
    // slash the length is npos, which makes substr take the whole path as the root's name.
    GameObject* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string_view::npos) return root;
    return root->Find(path.substr(slash + 1));
}

void Engine::RegisterRoot(std::unique_ptr<GameObject> obj) {
    roots_.push_back(std::move(obj));
}

// Passes ownership to the caller, or returns null when the object is not a root. The pointer is
// moved out before the erase, so the object does not die while the vector is being changed.
std::unique_ptr<GameObject> Engine::DetachRoot(GameObject* obj) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(), [obj](const auto& r) { return r.get() == obj; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Engine::RegisterComponent(Component* c) {
    c->order_ = ++componentOrder_;
    // The remembered index lets UnregisterComponent clear the slot without searching the list.
    c->registryIndex_ = components_.size();
    components_.push_back(c);
    pendingStart_.push_back(c);
    startAdded_ = true;
}

void Engine::UnregisterComponent(Component* c) {
    if (c->registryIndex_ < components_.size() && components_[c->registryIndex_] == c) {
        // The slot is nulled rather than erased because a phase may be walking the list;
        // RunDestroys closes the gaps. The index set to -1 below makes a second call fail the
        // bounds check and change nothing here.
        components_[c->registryIndex_] = nullptr;
        componentsDirty_ = true;
    }
    c->registryIndex_ = static_cast<std::size_t>(-1);
    std::erase(pendingStart_, c);
}

void Engine::QueueDestroy(GameObject* obj) {
    // A repeated request adds nothing, since the first one has already marked and queued the
    // object.
    if (obj->pendingDestroy_) return;
    obj->MarkPendingDestroy();
    destroyObjects_.emplace_back(obj);
}

void Engine::QueueDestroy(Component* c) {
    destroyComponents_.emplace_back(c);
}

void Engine::StartSequence(Component* owner, Sequence seq) {
    // A sequence already finished when handed over needs no record. For the others, the engine
    // holds the released handle and is the one to destroy it.
    if (seq.Done()) return;
    sequences_.push_back({seq.Release(), owner, owner->AliveToken()});
}

void Engine::StopSequences(const Component* owner) {
    for (auto& r : sequences_)
        if (r.owner == owner && r.h) {
            // A sequence that stops its own owner from inside itself is finished by the
            // sequence phase, which holds its handle.
            if (inSequences_ && !r.h.done()) {
                // Applies to every unfinished sequence of this owner, not only the one running.
                // With the owner null, RunSequences or ResumeSequence destroys the handle once
                // that is possible.
                r.owner = nullptr;
                continue;
            }
            r.h.destroy();
            r.h = {};
        }
}

void Engine::QueuePointer(PointerEvent e) {
    pointerQueue_.push_back(e);
}
void Engine::QueueKey(KeyCode key, bool down, unsigned mods) {
    keyQueue_.push_back({key, down, mods});
}
void Engine::QueueApplicationPause(bool paused) {
    // The codes in appQueue_ are 0 for resume, 1 for pause, 2 for quit and 3 for low memory;
    // RunInput turns them back into calls.
    appQueue_.push_back(paused ? 1 : 0);
}
void Engine::QueueApplicationQuit() {
    appQueue_.push_back(2);
}
void Engine::QueueApplicationLowMemory() {
    appQueue_.push_back(3);
}

void Engine::OpenURL(const std::string& url) {
    urls_.push_back(url);
    if (hooks_) hooks_->OpenURL(url);
}

void Engine::Step(double unscaledDt, double atMost) {
    // The upper bound is never below kLongestStep: a step of 0.5 s becomes 0.1 s when atMost is
    // 0.05, but stays 0.5 s when atMost is 2. Negative time becomes 0.
    unscaledDt = std::clamp(unscaledDt, 0.0, std::max(atMost, kLongestStep));
    ++frameCount;
    unscaledDeltaTime = static_cast<float>(unscaledDt);
    deltaTime = static_cast<float>(unscaledDt * timeScale);
    realtime += unscaledDt;
    time += unscaledDt * timeScale;

    RunInput();
    RunStart();
    RunUpdate();
    RunSequences();
    tweens_->Step(deltaTime, unscaledDeltaTime);
    RunDestroys();
    if (!goneSprites_.empty()) {
        // A page or pop-up went: what only it showed need not stay decoded.
        if (renderer_) {
            // Sprites that remaining widgets still hold are gathered too, so that the renderer can
            // tell shared ones from those no longer shown.
            std::set<const SpriteAsset*> live;
            std::vector<SpriteWidget*> widgets;
            for (auto& r : roots_)
                r->GetComponentsInChildren(widgets);
            for (SpriteWidget* w : widgets)
                if (w->sprite) live.insert(w->sprite);
            renderer_->ReleaseSprites(goneSprites_, live);
        }
        goneSprites_.clear();
    }
    drewLastStep_ = false;
    if (renderer_ && (alwaysDraw || drawNextFrame || drawWhenChanged)) {
        // When only drawWhenChanged is set this passes false, and Draw may then find nothing to do
        // and leave drewLastStep_ false.
        Draw(alwaysDraw || drawNextFrame);
        drawNextFrame = false;
    }
}

// Mirrors the conditions of the phases: work that would be skipped in a frame, such as a sequence
// of an inactive object, must not shorten the sleep. A step that drew asks for another at once.
double Engine::SecondsUntilDue(double atMost) const {
    if (drewLastStep_ || !pointerQueue_.empty() || !keyQueue_.empty() || !appQueue_.empty() ||
        !destroyObjects_.empty() || !destroyComponents_.empty())
        return 0;
    for (const Component* c : pendingStart_)
        if (c->isActiveAndEnabled()) return 0;
    double due = std::min(atMost, tweens_->SecondsUntilDue(timeScale));
    for (const Component* c : components_)
        if (c && c->started_ && c->isActiveAndEnabled()) {
            due = std::min(due, c->SecondsUntilUpdateDue());
            if (due <= 0) return 0;
        }
    for (const SeqRecord& r : sequences_) {
        if (!r.h || !r.owner || r.ownerAlive.expired()) continue;
        const GameObject* go = r.owner->gameObject();
        if (!go || !go->activeInHierarchy()) continue;
        const auto& p = r.h.promise();
        switch (p.clock) {
            case WaitClock::Frame:
                return 0;
            case WaitClock::Scaled:
                // Scaled time is turned into real time: 3 s remaining at a timeScale of 0.5 is due
                // in 6 s. At scale 0 the wait cannot end, so it sets no limit.
                if (timeScale > 0) due = std::min(due, p.remaining / timeScale);
                break;
            case WaitClock::Realtime:
                due = std::min(due, p.remaining);
                break;
        }
    }
    return std::max(0.0, due);
}

void Engine::RunInput() {
    // Only the sets of this frame's changes are cleared; keysHeld_ lasts until the key's release.
    // A key pressed and released between two frames appears in both keysDown_ and keysUp_ but is
    // not held.
    keysDown_.clear();
    keysUp_.clear();
    chordsDown_.clear();
    while (!appQueue_.empty()) {
        const int kind = appQueue_.front();
        appQueue_.pop_front();
        // The receivers are collected as handles first, because a notice may add or destroy
        // components while the others are still being told.
        std::vector<ObjRef<Component>> targets;
        for (Component* c : components_)
            if (c && c->gameObject()->activeInHierarchy()) targets.emplace_back(c);
        for (auto& ref : targets) {
            Component* c = ref.Get();
            if (!c) continue;
            if (kind == 2)
                c->OnApplicationQuit();
            else if (kind == 3)
                c->OnApplicationLowMemory();
            else
                c->OnApplicationPause(kind == 1);
        }
    }
    while (!keyQueue_.empty()) {
        const KeyEvent k = keyQueue_.front();
        keyQueue_.pop_front();
        const KeyCode key = k.key;
        if (k.down) {
            keysDown_.insert(key);
            keysHeld_.insert(key);
            chordsDown_.insert({key, k.mods});
        } else {
            keysUp_.insert(key);
            keysHeld_.erase(key);
        }
    }
    while (!pointerQueue_.empty()) {
        const PointerEvent e = pointerQueue_.front();
        pointerQueue_.pop_front();
        // The camera is looked up for each event, since handling one may change it; with no camera
        // the event is dropped.
        if (UICamera* cam = UICamera::Main()) cam->ProcessPointer(e);
    }
}

void Engine::RunStart() {
    if (!startAdded_ && startVersion_ == hierarchyVersion) return;
    // Both marks are set before any Start runs, so a component added or an object activated by a
    // Start makes the next frame look again.
    startAdded_ = false;
    startVersion_ = hierarchyVersion;
    // Most of the waiting components belong to hidden objects: they wait on without a
    // handle each frame.
    std::vector<ObjRef<Component>> refs;
    std::vector<Component*> waiting;
    for (Component* c : pendingStart_)
        if (c->isActiveAndEnabled())
            refs.emplace_back(c);
        else
            waiting.push_back(c);
    // From here pendingStart_ holds only those that wait on. Components created by the Start calls
    // below are appended to it and so get their own Start in a later frame.
    pendingStart_.swap(waiting);
    for (auto& ref : refs) {
        Component* c = ref.Get();
        if (!c || c->started_) continue;
        if (c->isActiveAndEnabled()) {
            c->started_ = true;
            c->Start();
        } else {
            // An earlier Start in this loop disabled or hid it, so it goes back to waiting.
            pendingStart_.push_back(c);
        }
    }
}

void Engine::RunUpdate() {
    // The count is fixed beforehand, so components added by an Update are not visited in this
    // frame. Access by index stays valid when the vector grows.
    const std::size_t n = components_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
    }
}

void Engine::RunSequences() {
    inSequences_ = true;
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        SeqRecord& r = sequences_[i];
        if (!r.h) continue;
        if (!r.owner || r.ownerAlive.expired()) {
            r.h.destroy();
            r.h = {};
            continue;
        }
        GameObject* go = r.owner->gameObject();
        // The sequence of an inactive object is held: its remaining time does not count down until
        // the object is active again.
        if (!go || !go->activeAndAlive()) continue;
        auto& p = r.h.promise();
        // A wait begun in this frame loses no time in it: one begun in an Update of frame 10 first
        // counts down in frame 11.
        if (p.waitFrame == frameCount) continue;
        bool ready = false;
        switch (p.clock) {
            case WaitClock::Frame:
                ready = true;
                break;
            case WaitClock::Scaled:
                p.remaining -= deltaTime;
                ready = p.remaining <= kWaitEpsilon;
                break;
            case WaitClock::Realtime:
                p.remaining -= unscaledDeltaTime;
                ready = p.remaining <= kWaitEpsilon;
                break;
        }
        if (!ready) continue;
        ResumeSequence(i);  // may append to sequences_: r is not used after this
    }
    inSequences_ = false;
    // Erased only after the loop, because the index passed to ResumeSequence must keep pointing at
    // the same record.
    std::erase_if(sequences_, [](const SeqRecord& r) { return !r.h; });
}

// Record i is looked up again after the resume, as the coroutine may have started sequences and
// made the vector reallocate. An owner that is null by then means the sequence was stopped from
// inside, and it is destroyed only now that it is suspended.
void Engine::ResumeSequence(std::size_t i) {
    Sequence::Handle h = sequences_[i].h;  // libc++ 13 resumes only a non-const handle
    // FastForward also resumes sequences outside the phase. Setting the flag makes StopSequences
    // spare the running coroutine's frame, and restoring the former value keeps nested calls
    // right.
    const bool outer = inSequences_;
    inSequences_ = true;
    h.promise().running = true;
    h.resume();
    inSequences_ = outer;
    SeqRecord& again = sequences_[i];
    if (h.done() || !again.owner) {
        h.destroy();
        again.h = {};
    } else {
        h.promise().running = false;
    }
}

// Simulates time on a private clock, `now`: each pass finds the sequence or tween that ends
// earliest, moves the clock there and ends it, until none is left. With waits of 1 s and 3 s, the
// first ends at 1; if its sequence then waits 1 s more, that is due at 2 and still goes before the
// other.
bool Engine::FastForward(const GameObject* root, int maxEnds) {
    if (!root) return true;
    const std::uint64_t session = ++fastForwards_;
    auto inside = [root](const GameObject* go) {
        return go && (go == root || go->IsChildOf(root)) && !go->IsPendingDestroy();
    };
    double now = 0;
    for (int ends = 0; ends < maxEnds; ++ends) {
        // Elements are never removed here, so a fast-forward may run inside a sequence.
        std::size_t next = sequences_.size();
        double nextDue = 0;
        for (std::size_t i = 0; i < sequences_.size(); ++i) {
            const SeqRecord& r = sequences_[i];
            if (!r.h || r.h.done() || !r.owner || r.ownerAlive.expired()) continue;
            auto& p = r.h.promise();
            // A running sequence, such as the one that called FastForward, cannot be resumed from
            // within itself.
            if (p.running || !inside(r.owner->gameObject())) continue;
            // The due time is fixed once per session and wait. A new wait resets ffSession, so its
            // time is counted from the `now` at which it is first seen.
            if (p.ffSession != session) {
                p.ffSession = session;
                p.ffDue = now + std::max(0.0, p.remaining);
            }
            if (next == sequences_.size() || p.ffDue < nextDue) {
                next = i;
                nextDue = p.ffDue;
            }
        }
        double tweenDue = 0;
        Tween* tween = tweens_->NextToEnd(inside, session, now, tweenDue);
        if (next == sequences_.size() && !tween) return true;
        // At one moment sequences go before tweens, as in a frame.
        if (next != sequences_.size() && (!tween || nextDue <= tweenDue)) {
            now = std::max(now, nextDue);
            ResumeSequence(next);
        } else {
            now = std::max(now, tweenDue);
            tweens_->Complete(*tween);
        }
    }
    Log::Warning("FastForward: " + root->name + " still has steps after " +
                 std::to_string(maxEnds) + " ends");
    return false;
}

// The sprites are noted while the widgets still exist, and every OnDestroy in the subtree runs
// before any of it is freed. Handles are used because one OnDestroy may remove another component.
void Engine::DeleteObject(GameObject* obj) {
    std::vector<Component*> all;
    obj->GetComponentsInChildren(all);
    for (Component* c : all)
        if (auto* s = dynamic_cast<SpriteWidget*>(c); s && s->sprite)
            goneSprites_.insert(s->sprite);
    std::vector<ObjRef<Component>> refs(all.begin(), all.end());
    for (auto& ref : refs)
        if (Component* c = ref.Get()) c->OnDestroy();
    tweens_->StopAll(obj, true);
    if (GameObject* parent = obj->parent())
        parent->DetachChild(obj).reset();
    else
        DetachRoot(obj).reset();
}

void Engine::RunDestroys() {
    // An OnDestroy may queue more destroys, so the queues are emptied in rounds. The limit of 8
    // keeps objects that go on queueing from hanging the frame; the rest waits for the next step.
    for (int guard = 0; guard < 8 && (!destroyComponents_.empty() || !destroyObjects_.empty());
         ++guard) {
        // The queue is moved out first, so that new requests do not change the vector being
        // walked.
        auto comps = std::move(destroyComponents_);
        destroyComponents_.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            c->OnDestroy();
            if (GameObject* go = c->gameObject()) go->RemoveComponent(c);
        }
        auto objs = std::move(destroyObjects_);
        destroyObjects_.clear();
        for (auto& ref : objs)
            if (GameObject* o = ref.Get()) DeleteObject(o);
    }
    if (componentsDirty_) {
        // No phase is walking the list now, so the gaps can be closed. Indexes must follow: in [A,
        // null, B], B moves from 2 to 1.
        std::erase(components_, nullptr);
        for (std::size_t i = 0; i < components_.size(); ++i)
            components_[i]->registryIndex_ = i;
        componentsDirty_ = false;
    }
}

void Engine::Draw(bool whole) {
    std::vector<DrawCommand>& list = next_;
    BuildDrawList(*this, list);
    const int w = screenWidth(), h = screenHeight();
    whole = whole || fullFrameRequested_ || w != drawnWidth_ || h != drawnHeight_;
    if (!whole && SameDrawing(list, drawn_)) return;
    if (whole || !renderer_->KeepsPicture()) {
        renderer_->Render(list, w, h);
    } else {
        const std::vector<PixelRect> areas = ChangedAreas(drawn_, list, w, h);
        // The lists differ but no area of the screen does; drawn_ stays as the record of what was
        // last rendered.
        if (areas.empty()) return;
        renderer_->RenderAreas(list, w, h, areas);
    }
    lastDrawCost_ = CountDrawCost(list);
    // The new list becomes the picture on the screen, and the old one's memory serves the next
    // frame.
    std::swap(drawn_, next_);
    drawnWidth_ = w;
    drawnHeight_ = h;
    fullFrameRequested_ = false;
    drewLastStep_ = true;
}

void WaitAwaiter::await_suspend(Sequence::Handle h) const noexcept {
    auto& p = h.promise();
    p.clock = clock;
    p.remaining = seconds;
    p.waitFrame = Engine::Current() ? Engine::Current()->frameCount : 0;
    p.running = false;
    // Sessions are numbered from 1, so 0 matches none and the next FastForward works out this
    // wait's due time afresh.
    p.ffSession = 0;
}

}  // namespace engine
