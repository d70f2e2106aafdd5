/*
 * Picks the bridge used for Java calls and caches the activity and the per-class objects fetched
 * through it. SharedObject depends on Activity, and both fill the cache only on success, so a
 * failure is tried again on the next call. Other code registers its cleanup with AtReset. Reset
 * drops the cache and runs those callbacks, for example when the hooked engine shuts down.
 */
#include "device/Bridge.h"

#include <map>
#include <vector>

#include "device/Debugger.h"
#include "engine/core/Engine.h"

namespace {

struct BridgeState {
    engine::JavaBridge* testBridge = nullptr;
    std::shared_ptr<engine::JavaObject> activity;
    std::map<std::string, std::shared_ptr<engine::JavaObject>> shared;
    std::vector<std::function<void()>> resets;
    engine::Engine* hookedEngine = nullptr;
};

BridgeState& State() {
    static BridgeState s;
    return s;
}

// Cached Java objects belong to one engine run; the next run (the next test) starts clean.
void HookShutdown() {
    engine::Engine* e = engine::Engine::Current();
    // One hook per engine is enough; with no current engine nothing is hooked, and a later call
    // can still do it.
    if (!e || State().hookedEngine == e) return;
    State().hookedEngine = e;
    e->AtShutdown([] {
        Bridge::Reset();
        State().testBridge = nullptr;
        // Cleared so that a later engine gets its own hook, even at the same address.
        State().hookedEngine = nullptr;
    });
}

}  // namespace

engine::JavaBridge& Bridge::Get() {
    return State().testBridge ? *State().testBridge : engine::JavaBridge::Default();
}

void Bridge::SetForTests(engine::JavaBridge* bridge) {
    // Runs before the switch, so the cleanup callbacks still see the old bridge.
    Reset();
    State().testBridge = bridge;
    if (bridge) HookShutdown();
}

bool Bridge::OnAndroid() {
    return Get().Available();
}

std::shared_ptr<engine::JavaObject> Bridge::Activity() {
    if (!OnAndroid()) return nullptr;
    auto& s = State();
    if (!s.activity) {
        s.activity = Get().CurrentActivity();
        if (!s.activity) {
            Debugger::Error("Current activity not found.");
            return nullptr;
        }
        HookShutdown();
    }
    return s.activity;
}

std::shared_ptr<engine::JavaObject> Bridge::SharedObject(const std::string& className) {
    if (!OnAndroid()) return nullptr;
    auto& s = State();
    if (auto it = s.shared.find(className); it != s.shared.end()) return it->second;
    const auto activity = Activity();
    if (!activity) return nullptr;
    std::shared_ptr<engine::JavaObject> object = Get().CallStaticObject(className, "instance", {});
    if (!object) {
        LogFailure(className + ".instance()");
        return nullptr;
    }
    // The object is cached only after this call succeeds, so no caller is handed one without a
    // context.
    if (!object->CallVoid("setContext", {activity.get()})) {
        LogFailure(className + ".setContext()");
        return nullptr;
    }
    HookShutdown();
    s.shared[className] = object;
    return object;
}

void Bridge::LogFailure(const std::string& what) {
    const std::string why = Get().LastError();
    if (why.empty())
        Debugger::Error("{0} failed", what);
    else
        Debugger::Error("{0} failed: {1}", what, why);
}

void Bridge::AtReset(std::function<void()> fn) {
    State().resets.push_back(std::move(fn));
    HookShutdown();
}

void Bridge::Reset() {
    auto& s = State();
    s.activity.reset();
    s.shared.clear();
    // Moved out first, so a callback that calls AtReset adds to the next round instead of changing
    // the list being walked.
    auto resets = std::move(s.resets);
    s.resets.clear();
    for (auto& fn : resets)
        fn();
}
