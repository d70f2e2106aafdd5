/*
 * Calls Java methods and reads Java fields by name through JNI, turning C++ arguments into a
 * signature and values, and a failure into false or an empty result plus a text kept per thread
 * for LastError. A static call goes from CallStatic through Class, which loads and caches the
 * class, to Invoke, which finds the method, runs it and clears an exception it threw. Objects that
 * come back are wrapped as JniObject, whose own calls use the same Invoke. The bridge must outlive
 * these objects, since they reach the VM through it. RunOnUiThread hands a C++ task to Java by
 * address, and NativeRun runs and deletes it.
 */
#include "engine/platform/JniBridge.h"

#include <cstdint>
#include <utility>

namespace engine {

namespace {

// Per thread: the toast's task reports its own failures on the interface thread.
thread_local std::string g_lastError;

using Task = std::function<void()>;

// Deletes a local reference when it goes out of scope. Calls made outside any Java frame
// (the game's own thread, or a test's) never get their local references back otherwise.
class LocalRef {
  public:
    // Takes over the reference. Null is accepted, so a JNI result can be wrapped first and tested
    // afterwards.
    LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        // DeleteLocalRef is one of the few JNI calls allowed while an exception is pending, so a
        // scope may be left before the exception is cleared.
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    // A copy would delete the same reference twice.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    jobject get() const { return ref_; }
    jclass cls() const { return static_cast<jclass>(ref_); }
    explicit operator bool() const { return ref_ != nullptr; }

  private:
    JNIEnv* env_;
    jobject ref_;
};

// JNI spells class names with slashes: "java.lang.String" becomes "java/lang/String".
std::string Slashed(std::string name) {
    for (char& c : name)
        if (c == '.') c = '/';
    return name;
}

// JNI's own UTF-8 is "modified" (no 4-byte forms, NUL as two bytes), and a checked VM
// aborts on anything else: texts cross as UTF-16, converted here. Bytes that are not
// UTF-8 become U+FFFD.
std::u16string ToUtf16(const std::string& s) {
    std::u16string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte tell the length of the sequence; 0 marks a byte that
        // cannot start one, such as a stray continuation byte.
        const int len = b < 0x80           ? 1
                        : (b >> 5) == 0x6  ? 2
                        : (b >> 4) == 0xE  ? 3
                        : (b >> 3) == 0x1E ? 4
                                           : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        // Tested before the loop, so a sequence cut off by the end of the string is refused
        // without reading past it.
        bool ok = len > 0 && i + len <= s.size();
        // Each continuation byte adds six bits: E2 82 AC starts with 0x2, grows to 0x82 and ends
        // as 0x20AC, the euro sign.
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        // kMin[len] is the smallest code point that needs len bytes. A smaller one is an overlong
        // form, such as C0 80 for NUL, and is refused, as are surrogates and values above
        // 0x10FFFF.
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= kMin[len] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        if (!ok) {
            out.push_back(u'\uFFFD');
            // Skipping a single byte lets decoding resume at the next valid start, so no good text
            // is lost: E2 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        // Code points above 0xFFFF take two UTF-16 units: U+1F600 less 0x10000 is 0xF600, which
        // splits into 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// Writes standard UTF-8, not JNI's modified form. A surrogate pair is joined and uses up two
// units: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80. A
// surrogate without its partner becomes U+FFFD.
std::string ToUtf8(const jchar* s, jsize n) {
    std::string out;
    out.reserve(static_cast<std::size_t>(n));
    for (jsize i = 0; i < n; ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF)
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[++i] - 0xDC00);
        else if (cp >= 0xD800 && cp <= 0xDFFF)
            cp = 0xFFFD;
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// A null Java string reads as empty text, so a caller that must tell null from "" has to test the
// reference first, as GetStaticString does.
std::string ToStdString(JNIEnv* env, jobject s) {
    if (!s) return {};
    const auto str = static_cast<jstring>(s);
    const jsize n = env->GetStringLength(str);
    const jchar* chars = env->GetStringChars(str, nullptr);
    if (!chars) return {};
    std::string out = ToUtf8(chars, n);
    // GetStringChars may pin or copy the text, and the VM keeps that up until this matching
    // release.
    env->ReleaseStringChars(str, chars);
    return out;
}

// Returns a local reference that the caller must delete, or null when the VM cannot make the
// string. The length is passed along, so a NUL inside the text does not end it.
jstring NewJavaString(JNIEnv* env, const std::string& s) {
    const std::u16string u = ToUtf16(s);
    return env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

// The native method that RunOnUiThread registers for the Java task. `handle` is the address of a
// heap Task whose ownership passes to the unique_ptr here, so it is deleted after the run and the
// same handle must not come in twice.
void JNICALL NativeRun(JNIEnv*, jclass, jlong handle) {
    const std::unique_ptr<Task> task(reinterpret_cast<Task*>(static_cast<std::intptr_t>(handle)));
    // Nothing may unwind into the VM.
    try {
        if (task && *task) (*task)();
    } catch (...) {
        g_lastError = "a task on the interface thread threw";
    }
}

}  // namespace

// A global reference and the type it was handed out as, which is the type it is passed
// as when it becomes an argument.
class JniObject final : public JavaObject {
  public:
    // `local` remains the caller's to delete. The global reference made here keeps the object
    // reachable after the call and from other threads.
    JniObject(JniBridge& bridge, JNIEnv* env, jobject local, std::string descriptor)
        : bridge_(bridge), ref_(env->NewGlobalRef(local)), descriptor_(std::move(descriptor)) {}
    // Asks for the environment afresh, because a JNIEnv belongs to one thread and the object may
    // be destroyed on another than the one that made it.
    ~JniObject() override {
        if (JNIEnv* env = bridge_.host().Env(); env && ref_) env->DeleteGlobalRef(ref_);
    }
    JniObject(const JniObject&) = delete;
    JniObject& operator=(const JniObject&) = delete;
    jobject ref() const { return ref_; }
    const std::string& descriptor() const { return descriptor_; }
    const JniBridge* bridge() const { return &bridge_; }

    std::optional<std::string> CallString(const std::string& method,
                                          const std::vector<JniArg>& args) override {
        jvalue r{};
        JNIEnv* env = bridge_.host().Env();
        // A Java method that returns null still counts as a success and gives empty text; nullopt
        // means that the call failed.
        if (!CallOn(env, method, args, JniBridge::Ret::String, r)) return std::nullopt;
        LocalRef s(env, r.l);
        return ToStdString(env, s.get());
    }
    bool CallVoid(const std::string& method, const std::vector<JniArg>& args) override {
        jvalue r{};
        return CallOn(bridge_.host().Env(), method, args, JniBridge::Ret::Void, r);
    }
    std::optional<int> CallInt(const std::string& method,
                               const std::vector<JniArg>& args) override {
        jvalue r{};
        if (!CallOn(bridge_.host().Env(), method, args, JniBridge::Ret::Int, r))
            return std::nullopt;
        return r.i;
    }

  private:
    // Shared path of the three instance calls. It clears the last error first, so that a text left
    // by an earlier failure is not taken for this one's.
    bool CallOn(JNIEnv* env, const std::string& method, const std::vector<JniArg>& args,
                JniBridge::Ret ret, jvalue& r) {
        g_lastError.clear();
        if (!env || !ref_) {
            bridge_.Fail("no Java VM on this thread");
            return false;
        }
        // The method is looked up on the object's actual class, not on the type in descriptor_, so
        // methods of a subclass are found too.
        LocalRef cls(env, env->GetObjectClass(ref_));
        return bridge_.Invoke(env, cls.cls(), ref_, method, args, ret, "", r);
    }

    JniBridge& bridge_;
    jobject ref_;
    std::string descriptor_;
};

namespace {

// Argument values; texts become local references released with the holder.
class JValues {
  public:
    // Fills one jvalue per argument, in the order ArgumentDescriptors writes the signature. When a
    // text cannot be made, ok() turns false and the values must not be used for a call.
    JValues(JNIEnv* env, const std::vector<JniArg>& args) : env_(env) {
        for (const JniArg& a : args) {
            jvalue v{};
            if (const auto* i = std::get_if<int>(&a)) {
                v.i = *i;
            } else if (const auto* j = std::get_if<std::int64_t>(&a)) {
                v.j = *j;
            } else if (const auto* z = std::get_if<bool>(&a)) {
                v.z = *z ? JNI_TRUE : JNI_FALSE;
            } else if (const auto* f = std::get_if<float>(&a)) {
                v.f = *f;
            } else if (const auto* s = std::get_if<std::string>(&a)) {
                v.l = NewJavaString(env, *s);
                if (!v.l) ok_ = false;
                locals_.push_back(v.l);
            } else {
                // The unchecked cast holds because Invoke runs ArgumentDescriptors first, which
                // refuses null and foreign objects. The reference is borrowed from the JniObject,
                // so it does not go into locals_.
                v.l = static_cast<const JniObject*>(std::get<const JavaObject*>(a))->ref();
            }
            values_.push_back(v);
        }
    }
    ~JValues() {
        for (jobject l : locals_)
            if (l) env_->DeleteLocalRef(l);
    }
    JValues(const JValues&) = delete;
    JValues& operator=(const JValues&) = delete;
    const jvalue* data() const { return values_.data(); }
    bool ok() const { return ok_; }

  private:
    JNIEnv* env_;
    std::vector<jvalue> values_;
    std::vector<jobject> locals_;
    bool ok_ = true;
};

// "(ILjava/lang/String;)" for (int, text); empty when an object argument is not one of
// this bridge's.
std::optional<std::string> ArgumentDescriptors(const JniBridge& bridge,
                                               const std::vector<JniArg>& args) {
    std::string sig = "(";
    for (const JniArg& a : args) {
        // The index is the type's position in the JniArg variant, so these cases must be kept in
        // step with its order.
        switch (a.index()) {
            case 0:
                sig += 'I';
                break;
            case 1:
                sig += 'J';
                break;
            case 2:
                sig += 'Z';
                break;
            case 3:
                sig += 'F';
                break;
            case 4:
                sig += "Ljava/lang/String;";
                break;
            default: {
                // A null pointer stays null through the cast and is refused here too, so null
                // cannot be passed as an object argument.
                const auto* o = dynamic_cast<const JniObject*>(std::get<const JavaObject*>(a));
                if (!o || o->bridge() != &bridge || !o->ref()) return std::nullopt;
                // JNI matches descriptors exactly: an object handed out as android.app.Activity
                // does not fit a parameter declared as android.content.Context, even though it is
                // one.
                sig += o->descriptor();
            }
        }
    }
    return sig + ")";
}

}  // namespace

JniBridge::JniBridge(JniHost& host, std::string playerClass)
    : host_(host), playerClass_(std::move(playerClass)) {}

JniBridge::~JniBridge() {
    JNIEnv* env = host_.Env();
    if (!env) return;
    // The cached classes are global references, which the VM holds until they are deleted by hand.
    for (auto& [name, cls] : classes_)
        env->DeleteGlobalRef(cls);
}

bool JniBridge::Available() const {
    return host_.Env() != nullptr;
}

std::string JniBridge::LastError() const {
    return g_lastError;
}

void JniBridge::Fail(const std::string& why) {
    g_lastError = why;
}

// Turns a pending exception into the last error, clears it and returns true; with none pending it
// leaves the last error alone. It has to follow a call that may throw before the next ordinary JNI
// call, as most of them are forbidden while an exception is pending.
bool JniBridge::Threw(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    LocalRef thrown(env, env->ExceptionOccurred());
    // Cleared before toString is called, since Java methods may not be called with an exception
    // pending.
    env->ExceptionClear();
    std::string text = "a Java exception";
    if (thrown) {
        LocalRef cls(env, env->GetObjectClass(thrown.get()));
        const jmethodID toString = env->GetMethodID(cls.cls(), "toString", "()Ljava/lang/String;");
        LocalRef s(env, toString ? env->CallObjectMethod(thrown.get(), toString) : nullptr);
        // toString may throw in its turn; that second exception is dropped and the general text
        // stays.
        if (env->ExceptionCheck())
            env->ExceptionClear();
        else if (s)
            text = ToStdString(env, s.get());
    }
    Fail(what + ": " + text);
    return true;
}

// Returns a global reference that the cache owns and callers must not delete, or null with the
// last error set. A failure is not cached, so the next call for that name tries again.
jclass JniBridge::Class(JNIEnv* env, const std::string& dotted) {
    // Held through the whole load, so two threads cannot both load one name and overwrite, and
    // thereby leak, each other's global reference.
    const std::lock_guard lock(classesMutex_);
    if (auto it = classes_.find(dotted); it != classes_.end()) return it->second;
    LocalRef owner(env, host_.ClassLoaderSource(env));
    if (Threw(env, "the class loader")) return nullptr;
    jobject local = nullptr;
    if (owner) {
        // Android's FindClass sees only the system's classes on threads started natively;
        // the activity's own loader sees the app's.
        LocalRef ownerClass(env, env->GetObjectClass(owner.get()));
        const jmethodID getLoader =
            env->GetMethodID(ownerClass.cls(), "getClassLoader", "()Ljava/lang/ClassLoader;");
        // The comma runs Threw for its effect, which is to record and clear the exception, and
        // then returns null. The same form is used further down.
        if (!getLoader) return Threw(env, "getClassLoader"), nullptr;
        LocalRef loader(env, env->CallObjectMethod(owner.get(), getLoader));
        if (Threw(env, "getClassLoader")) return nullptr;
        if (!loader) return Fail("no class loader for " + dotted), nullptr;
        LocalRef loaderClass(env, env->GetObjectClass(loader.get()));
        const jmethodID loadClass = env->GetMethodID(loaderClass.cls(), "loadClass",
                                                     "(Ljava/lang/String;)Ljava/lang/Class;");
        if (!loadClass) return Threw(env, "loadClass"), nullptr;
        LocalRef name(env, NewJavaString(env, dotted));
        local = env->CallObjectMethod(loader.get(), loadClass, name.get());
    } else {
        // With no object to take a loader from, the VM's own lookup is used. It wants slashes,
        // where loadClass above takes the dotted name.
        local = env->FindClass(Slashed(dotted).c_str());
    }
    if (Threw(env, "class " + dotted)) return nullptr;
    LocalRef cls(env, local);
    if (!cls) return Fail("class " + dotted + " not found"), nullptr;
    // The local reference dies with this scope and is tied to this thread, so the cache needs a
    // global one.
    const auto global = static_cast<jclass>(env->NewGlobalRef(cls.get()));
    classes_[dotted] = global;
    return global;
}

// Calls an instance method on `target`, or a static one of `cls` when target is null. An empty
// retType means the plain descriptor for `ret`: an int and a text returning text give
// "(ILjava/lang/String;)Ljava/lang/String;". After success with String or Object, result.l is a
// local reference that the caller must release, and it may be null.
bool JniBridge::Invoke(JNIEnv* env, jclass cls, jobject target, const std::string& method,
                       const std::vector<JniArg>& args, Ret ret, const std::string& retType,
                       jvalue& result) {
    const auto params = ArgumentDescriptors(*this, args);
    if (!params) return Fail(method + ": an object argument is not a Java object"), false;
    // Ret::Object would get the text descriptor here, so a call with it has to pass retType.
    const char* simple = ret == Ret::Void ? "V" : ret == Ret::Int ? "I" : "Ljava/lang/String;";
    const std::string sig = *params + (retType.empty() ? simple : retType);
    const jmethodID id = target ? env->GetMethodID(cls, method.c_str(), sig.c_str())
                                : env->GetStaticMethodID(cls, method.c_str(), sig.c_str());
    if (!id) {
        // A failed lookup normally leaves an exception whose text Threw records; the plain message
        // covers a null id without one.
        if (!Threw(env, "no method " + method + sig)) Fail("no method " + method + sig);
        return false;
    }
    // Keeps the text arguments alive until the Java method has returned.
    const JValues values(env, args);
    if (!values.ok()) return Threw(env, method), false;
    switch (ret) {
        case Ret::Void:
            target ? env->CallVoidMethodA(target, id, values.data())
                   : env->CallStaticVoidMethodA(cls, id, values.data());
            break;
        case Ret::Int:
            result.i = target ? env->CallIntMethodA(target, id, values.data())
                              : env->CallStaticIntMethodA(cls, id, values.data());
            break;
        case Ret::String:
        case Ret::Object:
            result.l = target ? env->CallObjectMethodA(target, id, values.data())
                              : env->CallStaticObjectMethodA(cls, id, values.data());
            break;
    }
    // After an exception the value in `result` means nothing, so callers read it only when this is
    // true.
    return !Threw(env, method);
}

// Common path of the static calls. Class and Invoke record their own failures, so a plain false is
// enough here.
bool JniBridge::CallStatic(const std::string& cls, const std::string& method,
                           const std::vector<JniArg>& args, Ret ret, const std::string& retType,
                           jvalue& result) {
    g_lastError.clear();
    JNIEnv* env = host_.Env();
    if (!env) return Fail("no Java VM"), false;
    const jclass c = Class(env, cls);
    return c && Invoke(env, c, nullptr, method, args, ret, retType, result);
}

std::optional<std::string> JniBridge::CallStaticString(const std::string& cls,
                                                       const std::string& method,
                                                       const std::vector<JniArg>& args) {
    jvalue r{};
    if (!CallStatic(cls, method, args, Ret::String, "", r)) return std::nullopt;
    JNIEnv* env = host_.Env();
    // r.l belongs to the thread that made the call, which is this one, so the environment fetched
    // again here may release it.
    LocalRef s(env, r.l);
    return ToStdString(env, s.get());
}

std::optional<int> JniBridge::CallStaticInt(const std::string& cls, const std::string& method,
                                            const std::vector<JniArg>& args) {
    jvalue r{};
    if (!CallStatic(cls, method, args, Ret::Int, "", r)) return std::nullopt;
    return r.i;
}

bool JniBridge::CallStaticVoid(const std::string& cls, const std::string& method,
                               const std::vector<JniArg>& args) {
    jvalue r{};
    return CallStatic(cls, method, args, Ret::Void, "", r);
}

std::unique_ptr<JavaObject> JniBridge::CallStaticObject(const std::string& cls,
                                                        const std::string& method,
                                                        const std::vector<JniArg>& args) {
    jvalue r{};
    // The factory must be declared to return its own class: for "a.b.C" the return type is
    // "La/b/C;", and a method with another return type is not found. The object keeps this type
    // for later use as an argument.
    const std::string type = "L" + Slashed(cls) + ";";
    if (!CallStatic(cls, method, args, Ret::Object, type, r)) return nullptr;
    JNIEnv* env = host_.Env();
    LocalRef object(env, r.l);
    // Null is a failure here, unlike in CallStaticString, as there is no object to wrap.
    if (!object) return Fail(cls + "." + method + "() returned null"), nullptr;
    return std::make_unique<JniObject>(*this, env, object.get(), type);
}

std::optional<std::string> JniBridge::GetStaticString(const std::string& cls,
                                                      const std::string& field) {
    g_lastError.clear();
    JNIEnv* env = host_.Env();
    if (!env) return Fail("no Java VM"), std::nullopt;
    const jclass c = Class(env, cls);
    if (!c) return std::nullopt;
    const jfieldID id = env->GetStaticFieldID(c, field.c_str(), "Ljava/lang/String;");
    if (!id) return Threw(env, "no text field " + field), std::nullopt;
    LocalRef value(env, env->GetStaticObjectField(c, id));
    // A null field is reported as a failure, not as empty text, so the caller can take its
    // fallback.
    if (!value) return Fail(cls + "." + field + " is null"), std::nullopt;
    return ToStdString(env, value.get());
}

std::unique_ptr<JavaObject> JniBridge::GetStaticObject(const std::string& cls,
                                                       const std::string& field) {
    g_lastError.clear();
    JNIEnv* env = host_.Env();
    if (!env) return Fail("no Java VM"), nullptr;
    const jclass c = Class(env, cls);
    if (!c) return nullptr;
    // The caller does not know the field's type; reflection tells it, and the exact
    // lookup below then also refuses a field that is not static.
    LocalRef classClass(env, env->GetObjectClass(c));
    // c is itself a java.lang.Class object, so these methods are found on its class. getField sees
    // public fields only, inherited ones included.
    const jmethodID getField = env->GetMethodID(classClass.cls(), "getField",
                                                "(Ljava/lang/String;)Ljava/lang/reflect/Field;");
    const jmethodID getName = env->GetMethodID(classClass.cls(), "getName", "()Ljava/lang/String;");
    if (!getField || !getName) return Threw(env, "getField"), nullptr;
    LocalRef name(env, NewJavaString(env, field));
    LocalRef f(env, env->CallObjectMethod(c, getField, name.get()));
    if (Threw(env, "field " + field)) return nullptr;
    LocalRef fieldClass(env, env->GetObjectClass(f.get()));
    const jmethodID getType = env->GetMethodID(fieldClass.cls(), "getType", "()Ljava/lang/Class;");
    if (!getType) return Threw(env, "getType"), nullptr;
    LocalRef type(env, env->CallObjectMethod(f.get(), getType));
    if (Threw(env, "getType")) return nullptr;
    // The field's type is a java.lang.Class as well, so the getName id found above serves for it.
    LocalRef typeName(env, env->CallObjectMethod(type.get(), getName));
    if (Threw(env, "getName")) return nullptr;
    const std::string t = ToStdString(env, typeName.get());
    // Class.getName gives "int" for a primitive, "a.b.C" for a class and "[I" for an array. A name
    // with neither a dot nor a leading bracket is therefore refused, which includes a class
    // outside any package.
    if (t.empty() || (t.find('.') == std::string::npos && t.front() != '['))
        return Fail(cls + "." + field + " is not an object"), nullptr;
    // An array's name is a descriptor once its dots are slashes: "[La.b.C;" becomes "[La/b/C;". A
    // class name needs the wrapping: "a.b.C" becomes "La/b/C;".
    const std::string descriptor = t.front() == '[' ? Slashed(t) : "L" + Slashed(t) + ";";
    const jfieldID id = env->GetStaticFieldID(c, field.c_str(), descriptor.c_str());
    if (!id) return Threw(env, "no static field " + field), nullptr;
    LocalRef value(env, env->GetStaticObjectField(c, id));
    if (!value) return Fail(cls + "." + field + " is null"), nullptr;
    return std::make_unique<JniObject>(*this, env, value.get(), descriptor);
}

std::unique_ptr<JavaObject> JniBridge::CurrentActivity() {
    g_lastError.clear();
    JNIEnv* env = host_.Env();
    if (!env) return Fail("no Java VM"), nullptr;
    const jclass player = Class(env, playerClass_);
    if (!player) return nullptr;
    // The field has to be declared with exactly this type; one declared as a subclass of Activity
    // would not be found.
    static constexpr const char* kActivity = "Landroid/app/Activity;";
    const jfieldID id = env->GetStaticFieldID(player, "currentActivity", kActivity);
    if (!id) return Threw(env, "no field currentActivity"), nullptr;
    LocalRef activity(env, env->GetStaticObjectField(player, id));
    if (!activity) return Fail(playerClass_ + ".currentActivity is null"), nullptr;
    return std::make_unique<JniObject>(*this, env, activity.get(), kActivity);
}

// True means that posting raised no exception, not that the task has finished. On a false returned
// before the Java task exists, the C++ task is destroyed without being run.
bool JniBridge::RunOnUiThread(std::function<void()> task) {
    const auto activity = CurrentActivity();
    if (!activity) return false;
    JNIEnv* env = host_.Env();
    const jclass taskClass = Class(env, "com.tesselkit.NativeTask");
    if (!taskClass) return false;
    // The native method stays bound to the class, so one registration is enough. The flag is set
    // only after success, so a failure is tried again on the next call.
    if (!nativesRegistered_) {
        JNINativeMethod run{const_cast<char*>("nativeRun"), const_cast<char*>("(J)V"),
                            reinterpret_cast<void*>(&NativeRun)};
        if (env->RegisterNatives(taskClass, &run, 1) != 0) {
            if (!Threw(env, "NativeTask.nativeRun")) Fail("cannot register NativeTask.nativeRun");
            return false;
        }
        nativesRegistered_ = true;
    }
    const jmethodID ctor = env->GetMethodID(taskClass, "<init>", "(J)V");
    if (!ctor) return Threw(env, "no constructor NativeTask(long)"), false;
    // The cast holds because CurrentActivity above returns either null or a JniObject.
    const jobject activityRef = static_cast<const JniObject&>(*activity).ref();
    LocalRef activityClass(env, env->GetObjectClass(activityRef));
    const jmethodID post =
        env->GetMethodID(activityClass.cls(), "runOnUiThread", "(Ljava/lang/Runnable;)V");
    if (!post) return Threw(env, "no method runOnUiThread"), false;
    // Java carries the task as a plain address in a long, so it must live on the heap to outlast
    // this method. Until the release below, `owned` deletes it on a failed return.
    auto owned = std::make_unique<Task>(std::move(task));
    LocalRef runnable(
        env, env->NewObject(taskClass, ctor,
                            static_cast<jlong>(reinterpret_cast<std::intptr_t>(owned.get()))));
    if (Threw(env, "NativeTask(long)") || !runnable) return false;
    // From here the Java task owns it, even when posting throws: it may have run already.
    owned.release();
    env->CallVoidMethod(activityRef, post, runnable.get());
    return !Threw(env, "runOnUiThread");
}

}  // namespace engine
