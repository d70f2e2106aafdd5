// The Java bridge of an Android build. Methods and fields are found by reflection (name,
// argument count and argument types), so a Java method may declare Context where the
// caller hands an Activity. Classes are loaded through the activity's class loader, which
// also works on threads that the JVM did not start.
//
// Running a task on the interface thread needs the small Java class
// com.tesselkit.NativeTask(long handle) implements Runnable, whose run() calls the native
// nativeRun(handle) below.
#ifdef __ANDROID__

#include <SDL_system.h>
#include <jni.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/Jni.h"

namespace engine {

namespace {

JNIEnv* Env() {
    return static_cast<JNIEnv*>(SDL_AndroidGetJNIEnv());
}

// A pending Java exception is cleared and reported as a failed call.
bool Failed(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    Log::Error("JNI: " + what + " raised an exception");
    return true;
}

// Deletes a local reference when it goes out of scope.
class LocalRef {
  public:
    LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }

  private:
    JNIEnv* env_;
    jobject ref_;
};

class JniObject final : public JavaObject {
  public:
    JniObject(JNIEnv* env, jobject local) : ref_(env->NewGlobalRef(local)) {}
    ~JniObject() override {
        if (JNIEnv* env = Env(); env && ref_) env->DeleteGlobalRef(ref_);
    }
    jobject ref() const { return ref_; }

    std::optional<std::string> CallString(const std::string& method,
                                          const std::vector<JniArg>& args) override;
    bool CallVoid(const std::string& method, const std::vector<JniArg>& args) override;
    std::optional<int> CallInt(const std::string& method, const std::vector<JniArg>& args) override;

  private:
    jobject ref_;
};

std::string ToStdString(JNIEnv* env, jobject s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(static_cast<jstring>(s), nullptr);
    std::string out = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(static_cast<jstring>(s), chars);
    return out;
}

std::string ClassName(JNIEnv* env, jclass cls) {
    LocalRef clsClass(env, env->GetObjectClass(cls));
    jmethodID getName =
        env->GetMethodID(static_cast<jclass>(clsClass.get()), "getName", "()Ljava/lang/String;");
    LocalRef name(env, env->CallObjectMethod(cls, getName));
    return ToStdString(env, name.get());
}

// Loads `dotted` ("com.tesselkit.AndroidPackageManager") with the activity's loader.
jclass LoadClass(JNIEnv* env, const std::string& dotted) {
    LocalRef activity(env, static_cast<jobject>(SDL_AndroidGetActivity()));
    if (!activity) return nullptr;
    LocalRef activityClass(env, env->GetObjectClass(activity.get()));
    jmethodID getLoader = env->GetMethodID(static_cast<jclass>(activityClass.get()),
                                           "getClassLoader", "()Ljava/lang/ClassLoader;");
    LocalRef loader(env, env->CallObjectMethod(activity.get(), getLoader));
    if (Failed(env, "getClassLoader") || !loader) return nullptr;
    LocalRef loaderClass(env, env->GetObjectClass(loader.get()));
    jmethodID loadClass = env->GetMethodID(static_cast<jclass>(loaderClass.get()), "loadClass",
                                           "(Ljava/lang/String;)Ljava/lang/Class;");
    LocalRef name(env, env->NewStringUTF(dotted.c_str()));
    jobject cls = env->CallObjectMethod(loader.get(), loadClass, name.get());
    if (Failed(env, "loadClass " + dotted)) return nullptr;
    return static_cast<jclass>(cls);
}

bool ParamFits(JNIEnv* env, jclass param, const JniArg& arg) {
    const std::string type = ClassName(env, param);
    switch (arg.index()) {
        case 0:
            return type == "int";
        case 1:
            return type == "long";
        case 2:
            return type == "boolean";
        case 3:
            return type == "float";
        case 4:
            return type == "java.lang.String" || type == "java.lang.CharSequence" ||
                   type == "java.lang.Object";
        default: {
            const auto* obj = std::get<const JavaObject*>(arg);
            const auto* jni = dynamic_cast<const JniObject*>(obj);
            return jni && env->IsInstanceOf(jni->ref(), param);
        }
    }
}

// The public method `name` of `cls` taking `args`, static or not; null when none fits.
jmethodID FindMethod(JNIEnv* env, jclass cls, const std::string& name,
                     const std::vector<JniArg>& args, bool wantStatic) {
    LocalRef clsClass(env, env->GetObjectClass(cls));
    jmethodID getMethods = env->GetMethodID(static_cast<jclass>(clsClass.get()), "getMethods",
                                            "()[Ljava/lang/reflect/Method;");
    LocalRef methods(env, env->CallObjectMethod(cls, getMethods));
    if (Failed(env, "getMethods") || !methods) return nullptr;
    LocalRef methodClass(env, env->FindClass("java/lang/reflect/Method"));
    const auto mc = static_cast<jclass>(methodClass.get());
    jmethodID getName = env->GetMethodID(mc, "getName", "()Ljava/lang/String;");
    jmethodID getParams = env->GetMethodID(mc, "getParameterTypes", "()[Ljava/lang/Class;");
    jmethodID getModifiers = env->GetMethodID(mc, "getModifiers", "()I");
    constexpr jint kStatic = 0x0008;
    const jsize count = env->GetArrayLength(static_cast<jobjectArray>(methods.get()));
    for (jsize i = 0; i < count; ++i) {
        LocalRef m(env, env->GetObjectArrayElement(static_cast<jobjectArray>(methods.get()), i));
        LocalRef mName(env, env->CallObjectMethod(m.get(), getName));
        if (ToStdString(env, mName.get()) != name) continue;
        const bool isStatic = (env->CallIntMethod(m.get(), getModifiers) & kStatic) != 0;
        if (isStatic != wantStatic) continue;
        LocalRef params(env, env->CallObjectMethod(m.get(), getParams));
        const auto pa = static_cast<jobjectArray>(params.get());
        if (env->GetArrayLength(pa) != static_cast<jsize>(args.size())) continue;
        bool fits = true;
        for (jsize k = 0; fits && k < static_cast<jsize>(args.size()); ++k) {
            LocalRef p(env, env->GetObjectArrayElement(pa, k));
            fits = ParamFits(env, static_cast<jclass>(p.get()), args[static_cast<size_t>(k)]);
        }
        if (fits) return env->FromReflectedMethod(m.get());
    }
    return nullptr;
}

// Argument values; strings become local references released with the holder.
class JValues {
  public:
    JValues(JNIEnv* env, const std::vector<JniArg>& args) : env_(env) {
        for (const JniArg& a : args) {
            jvalue v{};
            switch (a.index()) {
                case 0:
                    v.i = std::get<int>(a);
                    break;
                case 1:
                    v.j = std::get<std::int64_t>(a);
                    break;
                case 2:
                    v.z = std::get<bool>(a) ? JNI_TRUE : JNI_FALSE;
                    break;
                case 3:
                    v.f = std::get<float>(a);
                    break;
                case 4:
                    v.l = env->NewStringUTF(std::get<std::string>(a).c_str());
                    locals_.push_back(v.l);
                    break;
                default: {
                    const auto* jni =
                        dynamic_cast<const JniObject*>(std::get<const JavaObject*>(a));
                    v.l = jni ? jni->ref() : nullptr;
                }
            }
            values_.push_back(v);
        }
    }
    ~JValues() {
        for (jobject l : locals_)
            env_->DeleteLocalRef(l);
    }
    JValues(const JValues&) = delete;
    JValues& operator=(const JValues&) = delete;
    const jvalue* data() const { return values_.data(); }

  private:
    JNIEnv* env_;
    std::vector<jvalue> values_;
    std::vector<jobject> locals_;
};

enum class Ret { Void, Int, Object };

// Calls `method` on `target` (an object) or on `cls` (static when target is null).
bool Invoke(JNIEnv* env, jclass cls, jobject target, const std::string& method,
            const std::vector<JniArg>& args, Ret ret, jvalue& result) {
    const jmethodID id = FindMethod(env, cls, method, args, target == nullptr);
    if (!id) {
        Log::Error("JNI: no method " + method + " taking " + std::to_string(args.size()) +
                   " argument(s)");
        return false;
    }
    const JValues values(env, args);
    switch (ret) {
        case Ret::Void:
            target ? env->CallVoidMethodA(target, id, values.data())
                   : env->CallStaticVoidMethodA(cls, id, values.data());
            break;
        case Ret::Int:
            result.i = target ? env->CallIntMethodA(target, id, values.data())
                              : env->CallStaticIntMethodA(cls, id, values.data());
            break;
        case Ret::Object:
            result.l = target ? env->CallObjectMethodA(target, id, values.data())
                              : env->CallStaticObjectMethodA(cls, id, values.data());
            break;
    }
    return !Failed(env, method);
}

bool CallOn(jobject target, const std::string& method, const std::vector<JniArg>& args, Ret ret,
            jvalue& result) {
    JNIEnv* env = Env();
    if (!env || !target) return false;
    LocalRef cls(env, env->GetObjectClass(target));
    return Invoke(env, static_cast<jclass>(cls.get()), target, method, args, ret, result);
}

bool CallStatic(const std::string& className, const std::string& method,
                const std::vector<JniArg>& args, Ret ret, jvalue& result) {
    JNIEnv* env = Env();
    if (!env) return false;
    LocalRef cls(env, LoadClass(env, className));
    if (!cls) return false;
    return Invoke(env, static_cast<jclass>(cls.get()), nullptr, method, args, ret, result);
}

std::optional<std::string> StringResult(bool ok, jvalue result) {
    JNIEnv* env = Env();
    if (!ok) return std::nullopt;
    LocalRef s(env, result.l);
    return ToStdString(env, s.get());
}

std::optional<std::string> JniObject::CallString(const std::string& method,
                                                 const std::vector<JniArg>& args) {
    jvalue r{};
    return StringResult(CallOn(ref_, method, args, Ret::Object, r), r);
}

bool JniObject::CallVoid(const std::string& method, const std::vector<JniArg>& args) {
    jvalue r{};
    return CallOn(ref_, method, args, Ret::Void, r);
}

std::optional<int> JniObject::CallInt(const std::string& method, const std::vector<JniArg>& args) {
    jvalue r{};
    if (!CallOn(ref_, method, args, Ret::Int, r)) return std::nullopt;
    return r.i;
}

std::unique_ptr<JavaObject> Wrap(JNIEnv* env, jobject local) {
    if (!local) return nullptr;
    auto object = std::make_unique<JniObject>(env, local);
    env->DeleteLocalRef(local);
    return object;
}

class AndroidBridge final : public JavaBridge {
  public:
    bool Available() const override { return Env() != nullptr; }

    std::optional<std::string> CallStaticString(const std::string& cls, const std::string& method,
                                                const std::vector<JniArg>& args) override {
        jvalue r{};
        return StringResult(CallStatic(cls, method, args, Ret::Object, r), r);
    }
    std::optional<int> CallStaticInt(const std::string& cls, const std::string& method,
                                     const std::vector<JniArg>& args) override {
        jvalue r{};
        if (!CallStatic(cls, method, args, Ret::Int, r)) return std::nullopt;
        return r.i;
    }
    bool CallStaticVoid(const std::string& cls, const std::string& method,
                        const std::vector<JniArg>& args) override {
        jvalue r{};
        return CallStatic(cls, method, args, Ret::Void, r);
    }
    std::unique_ptr<JavaObject> CallStaticObject(const std::string& cls, const std::string& method,
                                                 const std::vector<JniArg>& args) override {
        jvalue r{};
        if (!CallStatic(cls, method, args, Ret::Object, r)) return nullptr;
        return Wrap(Env(), r.l);
    }
    std::optional<std::string> GetStaticString(const std::string& cls,
                                               const std::string& field) override {
        JNIEnv* env = Env();
        jobject value = StaticField(env, cls, field);
        if (!value) return std::nullopt;
        LocalRef v(env, value);
        return ToStdString(env, v.get());
    }
    std::unique_ptr<JavaObject> GetStaticObject(const std::string& cls,
                                                const std::string& field) override {
        JNIEnv* env = Env();
        return Wrap(env, StaticField(env, cls, field));
    }
    std::unique_ptr<JavaObject> CurrentActivity() override {
        JNIEnv* env = Env();
        if (!env) return nullptr;
        return Wrap(env, static_cast<jobject>(SDL_AndroidGetActivity()));
    }
    bool RunOnUiThread(std::function<void()> task) override;

  private:
    // Field.get(null) of the public static field; a local reference or null.
    static jobject StaticField(JNIEnv* env, const std::string& cls, const std::string& field) {
        if (!env) return nullptr;
        LocalRef c(env, LoadClass(env, cls));
        if (!c) return nullptr;
        LocalRef clsClass(env, env->GetObjectClass(c.get()));
        jmethodID getField = env->GetMethodID(static_cast<jclass>(clsClass.get()), "getField",
                                              "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
        LocalRef name(env, env->NewStringUTF(field.c_str()));
        LocalRef f(env, env->CallObjectMethod(c.get(), getField, name.get()));
        if (Failed(env, "getField " + field) || !f) return nullptr;
        LocalRef fieldClass(env, env->GetObjectClass(f.get()));
        jmethodID get = env->GetMethodID(static_cast<jclass>(fieldClass.get()), "get",
                                         "(Ljava/lang/Object;)Ljava/lang/Object;");
        jobject value = env->CallObjectMethod(f.get(), get, nullptr);
        if (Failed(env, "get " + field)) return nullptr;
        return value;
    }
};

using Task = std::function<void()>;

bool AndroidBridge::RunOnUiThread(std::function<void()> task) {
    JNIEnv* env = Env();
    if (!env) return false;
    LocalRef activity(env, static_cast<jobject>(SDL_AndroidGetActivity()));
    LocalRef taskClass(env, LoadClass(env, "com.tesselkit.NativeTask"));
    if (!activity || !taskClass) return false;
    jmethodID ctor = env->GetMethodID(static_cast<jclass>(taskClass.get()), "<init>", "(J)V");
    if (!ctor || Failed(env, "NativeTask()")) return false;
    // Owned by the Java task until nativeRun takes it back.
    auto owned = std::make_unique<Task>(std::move(task));
    LocalRef runnable(env,
                      env->NewObject(static_cast<jclass>(taskClass.get()), ctor,
                                     static_cast<jlong>(reinterpret_cast<intptr_t>(owned.get()))));
    if (Failed(env, "NativeTask()") || !runnable) return false;
    LocalRef activityClass(env, env->GetObjectClass(activity.get()));
    jmethodID run = env->GetMethodID(static_cast<jclass>(activityClass.get()), "runOnUiThread",
                                     "(Ljava/lang/Runnable;)V");
    env->CallVoidMethod(activity.get(), run, runnable.get());
    if (Failed(env, "runOnUiThread")) return false;
    owned.release();
    return true;
}

}  // namespace

JavaBridge& JavaBridge::Default() {
    static AndroidBridge bridge;
    return bridge;
}

}  // namespace engine

extern "C" JNIEXPORT void JNICALL Java_com_tesselkit_NativeTask_nativeRun(JNIEnv*, jclass,
                                                                          jlong handle) {
    std::unique_ptr<engine::Task> task(
        reinterpret_cast<engine::Task*>(static_cast<intptr_t>(handle)));
    if (task && *task) (*task)();
}

#endif  // __ANDROID__
