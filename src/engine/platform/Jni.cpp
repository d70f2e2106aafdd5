/*
 * Supplies the bridge for builds without Android: one shared object that reports failure without
 * running anything. On Android the class and Default drop out, because JniAndroid.cpp defines
 * Default there.
 */
#include "engine/platform/Jni.h"

namespace engine {

#ifndef __ANDROID__
namespace {
// Desktop and headless builds: no Java side, every call fails so callers take their
// fallback values.
class UnavailableBridge final : public JavaBridge {
  public:
    bool Available() const override { return false; }
    std::optional<std::string> CallStaticString(const std::string&, const std::string&,
                                                const std::vector<JniArg>&) override {
        return std::nullopt;
    }
    std::optional<int> CallStaticInt(const std::string&, const std::string&,
                                     const std::vector<JniArg>&) override {
        return std::nullopt;
    }
    bool CallStaticVoid(const std::string&, const std::string&,
                        const std::vector<JniArg>&) override {
        return false;
    }
    std::optional<std::string> GetStaticString(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    // CallStaticObject and GetStaticObject need no override, since the base versions already
    // return null.
    std::unique_ptr<JavaObject> CurrentActivity() override { return nullptr; }
    // The task is dropped without being run, so a caller that needs its effect must act on the
    // false.
    bool RunOnUiThread(std::function<void()>) override { return false; }
};
}  // namespace

JavaBridge& JavaBridge::Default() {
    static UnavailableBridge bridge;
    return bridge;
}
#endif

}  // namespace engine
