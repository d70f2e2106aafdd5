#pragma once
// The Java bridge over JNI. Everything but finding the VM is here and builds wherever a
// jni.h exists, so a desktop JVM can stand in for the phone in tests.
//
// Methods are looked up by exact JNI signature, made from the argument types: int "I",
// 64-bit "J", bool "Z", float "F", text "Ljava/lang/String;", an object by the type it came
// as (the activity as "Landroid/app/Activity;", an "instance" as its own class). A Java
// method must declare exactly those types.
#include <jni.h>

#include <map>
#include <mutex>
#include <string>

#include "engine/platform/Jni.h"

namespace engine {

// What the bridge needs from its platform.
class JniHost {
  public:
    virtual ~JniHost() = default;
    // The calling thread's JNI environment (attached when needed); null without a VM.
    virtual JNIEnv* Env() = 0;
    // A new local reference to an object whose getClassLoader() sees the app's classes
    // (on Android SDL's activity), or null to look classes up with FindClass.
    virtual jobject ClassLoaderSource(JNIEnv* env) = 0;
};

class JniBridge final : public JavaBridge {
  public:
    // The current activity is the static "currentActivity" of `playerClass`.
    JniBridge(JniHost& host, std::string playerClass);
    ~JniBridge() override;
    JniBridge(const JniBridge&) = delete;
    JniBridge& operator=(const JniBridge&) = delete;

    bool Available() const override;
    std::optional<std::string> CallStaticString(const std::string& cls, const std::string& method,
                                                const std::vector<JniArg>& args) override;
    std::optional<int> CallStaticInt(const std::string& cls, const std::string& method,
                                     const std::vector<JniArg>& args) override;
    bool CallStaticVoid(const std::string& cls, const std::string& method,
                        const std::vector<JniArg>& args) override;
    std::optional<std::string> GetStaticString(const std::string& cls,
                                               const std::string& field) override;
    std::unique_ptr<JavaObject> CallStaticObject(const std::string& cls, const std::string& method,
                                                 const std::vector<JniArg>& args) override;
    std::unique_ptr<JavaObject> GetStaticObject(const std::string& cls,
                                                const std::string& field) override;
    std::unique_ptr<JavaObject> CurrentActivity() override;
    // Needs com.tesselkit.NativeTask, whose run() calls back into this library.
    bool RunOnUiThread(std::function<void()> task) override;
    std::string LastError() const override;

    JniHost& host() { return host_; }

  private:
    friend class JniObject;
    enum class Ret { Void, Int, String, Object };

    // A global reference, kept for the bridge's life; null (error set) when missing.
    jclass Class(JNIEnv* env, const std::string& dotted);
    bool Invoke(JNIEnv* env, jclass cls, jobject target, const std::string& method,
                const std::vector<JniArg>& args, Ret ret, const std::string& retType,
                jvalue& result);
    bool CallStatic(const std::string& cls, const std::string& method,
                    const std::vector<JniArg>& args, Ret ret, const std::string& retType,
                    jvalue& result);
    // Clears a pending Java exception into the last error; true when there was one.
    bool Threw(JNIEnv* env, const std::string& what);
    void Fail(const std::string& why);

    JniHost& host_;
    std::string playerClass_;
    std::mutex classesMutex_;  // the interface thread looks classes up too
    std::map<std::string, jclass> classes_;
    bool nativesRegistered_ = false;
};

}  // namespace engine
