#pragma once
// The one Java bridge behind every Android wrapper, and the objects the wrappers share:
// the current activity and each class's "instance" object, set up once per run.
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Jni.h"

class Bridge {
  public:
    // The bridge in use: a test double when one is set, else the build's own.
    static engine::JavaBridge& Get();
    // Tests only: replaces the bridge (null restores the build's own) and drops every
    // cached object. Undone when the running engine shuts down.
    static void SetForTests(engine::JavaBridge* bridge);

    // True when the Android side can be reached; every wrapper takes its Android path then
    // and its desktop fallback otherwise.
    static bool OnAndroid();

    // The current activity, read once and kept; null (and logged) when there is none.
    static std::shared_ptr<engine::JavaObject> Activity();
    // The shared object of `className`: its static "instance"(), handed the activity with
    // "setContext". Null (and logged) when it cannot be made.
    static std::shared_ptr<engine::JavaObject> SharedObject(const std::string& className);

    // Logs "`what` failed", with the bridge's reason when it has one: one line a failure.
    static void LogFailure(const std::string& what);

    // Runs `fn` at the next reset (a test bridge change or engine shutdown), once.
    static void AtReset(std::function<void()> fn);
    static void Reset();
};
