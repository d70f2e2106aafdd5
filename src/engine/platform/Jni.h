#pragma once
// The Android bridge of the engine: static and instance calls on Java classes. Off Android
// nothing is available and every call reports failure, so callers fall back. The JNI side
// is JniBridge.h; only finding the VM and the activity is Android's own (JniAndroid.cpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class JavaObject;

// An object argument (the activity handed to "setContext", "startService", ...) is borrowed
// for the length of the call.
using JniArg = std::variant<int, std::int64_t, bool, float, std::string, const JavaObject*>;

class JavaObject {
  public:
    virtual ~JavaObject() = default;
    virtual std::optional<std::string> CallString(const std::string& method,
                                                  const std::vector<JniArg>& args) = 0;
    virtual bool CallVoid(const std::string& method, const std::vector<JniArg>& args) = 0;
    virtual std::optional<int> CallInt(const std::string& /*method*/,
                                       const std::vector<JniArg>& /*args*/) {
        return std::nullopt;
    }
};

class JavaBridge {
  public:
    virtual ~JavaBridge() = default;
    virtual bool Available() const = 0;
    virtual std::optional<std::string> CallStaticString(const std::string& cls,
                                                        const std::string& method,
                                                        const std::vector<JniArg>& args) = 0;
    virtual std::optional<int> CallStaticInt(const std::string& cls, const std::string& method,
                                             const std::vector<JniArg>& args) = 0;
    virtual bool CallStaticVoid(const std::string& cls, const std::string& method,
                                const std::vector<JniArg>& args) = 0;
    virtual std::optional<std::string> GetStaticString(const std::string& cls,
                                                       const std::string& field) = 0;
    // Static factories ("instance") and static object fields; null when missing or failed.
    virtual std::unique_ptr<JavaObject> CallStaticObject(const std::string& /*cls*/,
                                                         const std::string& /*method*/,
                                                         const std::vector<JniArg>& /*args*/) {
        return nullptr;
    }
    virtual std::unique_ptr<JavaObject> GetStaticObject(const std::string& /*cls*/,
                                                        const std::string& /*field*/) {
        return nullptr;
    }
    virtual std::unique_ptr<JavaObject> CurrentActivity() = 0;
    // Runs `task` on the Android interface thread (elsewhere: at once).
    virtual bool RunOnUiThread(std::function<void()> task) = 0;
    // Why the last failed call on this thread failed (a Java exception's text, a missing
    // class or method); empty when the bridge cannot tell. The bridge itself logs nothing,
    // so that its callers write one line per failure.
    virtual std::string LastError() const { return {}; }

    // The bridge of this build: the JNI one on Android, an unavailable one elsewhere.
    static JavaBridge& Default();
};

}  // namespace engine
