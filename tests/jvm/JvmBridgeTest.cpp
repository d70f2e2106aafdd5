// The device facades through the phone build's JNI bridge and a real JVM (started here with
// the Invocation API and -Xcheck:jni), against Java stand-ins of the app's Android side in
// tests/jvm/java that record every call with the types they arrived as.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <sstream>

#include "device/AndroidCall.h"
#include "device/AndroidNativeNotification.h"
#include "device/AndroidPackageManager.h"
#include "device/AndroidUTM.h"
#include "device/Badge.h"
#include "device/Bridge.h"
#include "device/NativeToast.h"
#include "device/PackageManager.h"
#include "device/Settings.h"
#include "engine/platform/JniBridge.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

#if defined(__SANITIZE_ADDRESS__)
// The JVM catches SIGSEGV on purpose (implicit null checks, safepoints), so the sanitizer
// leaves that signal to it; and the JVM keeps its own allocations until the process ends.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}
// LeakSanitizer takes one suppression per line and drops a leak whose stack passes through a
// matching module. Leaks with none of these four libraries in their stack are still reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjava.so\nleak:libzip.so\nleak:libz.so\n";
}
#endif

namespace {

// The class through which the bridge looks for the current activity. Given a class that does not
// exist, the facades behave as if there were no activity.
constexpr const char* kPlayer = "com.fennick.solitaire.SolitaireActivity";

// Guards g_jvmOutput, because the VM may print from threads of its own while a test reads.
std::mutex g_outputMutex;
std::string g_jvmOutput;  // everything the VM printed; -Xcheck:jni's complaints land here

// Stands in for the VM's vfprintf, which JNI lets the starting program replace through an option.
// It ignores the stream and collects the text, so that TearDown can search it for warnings.
jint JNICALL CaptureOutput(FILE*, const char* format, va_list args) {
    char buf[4096];
    const int n = std::vsnprintf(buf, sizeof buf, format, args);
    const std::lock_guard lock(g_outputMutex);
    // vsnprintf returns the length the whole message would have had, not what fitted. A message of
    // 5000 characters gives n = 5000, but buf holds 4095 and the terminator, so 4095 are appended.
    // A negative n means a formatting error and must not reach the conversion to size_t.
    if (n > 0) g_jvmOutput.append(buf, std::min<std::size_t>(n, sizeof buf - 1));
    return n;
}

// Returns a copy made under the lock, so the caller can search it while the VM goes on printing.
std::string JvmOutput() {
    const std::lock_guard lock(g_outputMutex);
    return g_jvmOutput;
}

// One VM per process: a JVM cannot be started again after it ended.
JavaVM* Vm() {
    // The static is initialised once, on first use, and a failed start is remembered too: later
    // calls return the same null without trying again.
    static JavaVM* vm = [] {
        // The option points into this string's buffer, so the string must live until
        // JNI_CreateJavaVM has returned. It is a named local for that reason.
        std::string classPath = std::string("-Djava.class.path=") + FENNICK_JVM_CLASSPATH;
        JavaVMOption options[] = {
            {classPath.data(), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            {const_cast<char*>("-Xrs"), nullptr},  // leave the process's signals alone
            {const_cast<char*>("-Xmx128m"), nullptr},
            {const_cast<char*>("-XX:-UsePerfData"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&CaptureOutput)},
        };
        // The zeroed ignoreUnrecognized means that an option the VM does not know makes the start
        // fail instead of being skipped.
        JavaVMInitArgs init{};
        init.version = JNI_VERSION_1_8;
        init.nOptions = static_cast<jint>(std::size(options));
        init.options = options;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        // Creating the VM also attaches the calling thread. The env it hands back is not kept,
        // since VmHost::Env asks for the current thread's own.
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &init) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

// The phone's host in small: the VM, and SDL's activity as the class loader's owner.
class VmHost final : public engine::JniHost {
  public:
    VmHost() {
        JNIEnv* env = Env();
        jclass cls = env->FindClass("android/app/Activity");
        jmethodID ctor = env->GetMethodID(cls, "<init>", "(Ljava/lang/String;)V");
        jstring name = env->NewStringUTF("sdl");
        jobject local = env->NewObject(cls, ctor, name);
        // A local reference belongs to one thread and may be freed early, so the object is held by
        // a global one until the destructor deletes it.
        sdlActivity_ = env->NewGlobalRef(local);
        // This thread was not called from Java, so no returning native method frees its local
        // references; they are deleted by hand here and in the helpers below.
        env->DeleteLocalRef(local);
        env->DeleteLocalRef(name);
        env->DeleteLocalRef(cls);
    }
    ~VmHost() override { Env()->DeleteGlobalRef(sdlActivity_); }
    // A JNIEnv is valid on its own thread only, so it is asked for at each call. A thread the VM
    // does not know is attached first; if that fails, the result is null.
    JNIEnv* Env() override {
        JNIEnv* env = nullptr;
        if (Vm()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED)
            Vm()->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr);
        return env;
    }
    // Hands out a new local reference, so that deleting it leaves the host's global one intact.
    jobject ClassLoaderSource(JNIEnv* env) override { return env->NewLocalRef(sdlActivity_); }

  private:
    jobject sdlActivity_ = nullptr;
};

// Gives each test a new host and bridge on the VM shared by the process. Tests prepare the Java
// side with Answer, Fail and SetActivity, call a facade, and compare what Calls() drains from the
// recorder and what the engine logged.
class JvmBridgeTest : public EngineFixture {
  protected:
    void SetUp() override {
        // If the VM did not start, SetUp ends here with bridge_ still null. GoogleTest runs
        // TearDown even then, which is why that checks bridge_ first.
        ASSERT_NE(Vm(), nullptr) << "the JVM did not start";
        EngineFixture::SetUp();
        host_ = std::make_unique<VmHost>();
        env_ = host_->Env();
        bridge_ = std::make_unique<engine::JniBridge>(*host_, kPlayer);
        // The VM outlives the test, and with it the static state of the Java classes, so the
        // recorder is reset to drop what an earlier test left.
        Static("reset", "()V");
        SetActivity("current");
        // Installing a bridge also starts a new run for the facades: their once-only set-up is
        // done again. Some tests call this in the middle for that effect.
        Bridge::SetForTests(bridge_.get());
        const std::lock_guard lock(g_outputMutex);
        // Drops what the VM printed so far, so that the check in TearDown judges this test alone.
        g_jvmOutput.clear();
    }
    void TearDown() override {
        if (bridge_) {
            // The facades must let go of the bridge before it is destroyed.
            Bridge::SetForTests(nullptr);
            EXPECT_FALSE(env_->ExceptionCheck()) << "a Java exception was left pending";
            bridge_.reset();
            host_.reset();
            // Looked at after the bridge and host are gone, so that complaints about how they
            // release their references count as well. The checks of -Xcheck:jni start such lines
            // with WARNING.
            EXPECT_THAT(JvmOutput(), Not(HasSubstr("WARNING"))) << JvmOutput().substr(0, 2000);
        }
        EngineFixture::TearDown();
    }

    // A static void method of the recorder.
    void Static(const char* method, const char* sig, ...) {
        // With no Java caller on the stack, FindClass uses the system class loader, which searches
        // the class path given at the VM's start. The name takes slashes here, while the facades'
        // tests pass dotted names.
        jclass cls = env_->FindClass("fennick/jvmtest/Recorder");
        jmethodID id = env_->GetStaticMethodID(cls, method, sig);
        va_list args;
        va_start(args, sig);
        // JNI reads the arguments by the signature, so what follows sig must match it in number
        // and type.
        env_->CallStaticVoidMethodV(cls, id, args);
        va_end(args);
        // A fatal failure in a helper ends the helper, not the test that called it.
        ASSERT_FALSE(env_->ExceptionCheck()) << method;
        env_->DeleteLocalRef(cls);
    }
    // A null name hands Java a null, which leaves the app without a current activity. Any other
    // name shows up in the recorded lines, as in "Activity current".
    void SetActivity(const char* name) {
        jstring n = name ? env_->NewStringUTF(name) : nullptr;
        Static("setActivity", "(Ljava/lang/String;)V", n);
        if (n) env_->DeleteLocalRef(n);
    }
    void Fail(const char* method) {
        jstring m = env_->NewStringUTF(method);
        Static("fail", "(Ljava/lang/String;)V", m);
        env_->DeleteLocalRef(m);
    }
    // The stand-in `method` answers `utf8` (decoded by Java, not by the bridge).
    void Answer(const char* method, const std::string& utf8) {
        jstring m = env_->NewStringUTF(method);
        // The text crosses as bytes because NewStringUTF expects JNI's modified UTF-8, which
        // encodes a NUL and characters outside the BMP differently from standard UTF-8. Those are
        // among the texts under test.
        jbyteArray bytes = env_->NewByteArray(static_cast<jsize>(utf8.size()));
        env_->SetByteArrayRegion(bytes, 0, static_cast<jsize>(utf8.size()),
                                 reinterpret_cast<const jbyte*>(utf8.data()));
        Static("answer", "(Ljava/lang/String;[B)V", m, bytes);
        env_->DeleteLocalRef(bytes);
        env_->DeleteLocalRef(m);
    }
    // Takes the class name with slashes and a static method without arguments that returns int.
    int StaticInt(const char* cls, const char* method) {
        jclass c = env_->FindClass(cls);
        jmethodID id = env_->GetStaticMethodID(c, method, "()I");
        const jint v = env_->CallStaticIntMethod(c, id);
        EXPECT_FALSE(env_->ExceptionCheck()) << method;
        env_->DeleteLocalRef(c);
        return v;
    }
    // The calls recorded since the last look, one line each, as Java wrote them in UTF-8.
    std::vector<std::string> Calls() {
        // Reading drains the recorder, so a second call returns just what came in between.
        jclass cls = env_->FindClass("fennick/jvmtest/Recorder");
        jmethodID id = env_->GetStaticMethodID(cls, "drain", "()[B");
        auto bytes = static_cast<jbyteArray>(env_->CallStaticObjectMethod(cls, id));
        EXPECT_FALSE(env_->ExceptionCheck());
        // The string is sized to the Java array first and then filled in place; bytes rather than
        // a jstring keep the bridge's own text conversion out of the check.
        std::string all(static_cast<std::size_t>(env_->GetArrayLength(bytes)), '\0');
        env_->GetByteArrayRegion(bytes, 0, static_cast<jsize>(all.size()),
                                 reinterpret_cast<jbyte*>(all.data()));
        env_->DeleteLocalRef(bytes);
        env_->DeleteLocalRef(cls);
        std::vector<std::string> lines;
        std::istringstream in(all);
        // A newline at the end makes no extra empty entry, and an empty recording gives an empty
        // vector.
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Needed before Calls() when a facade posts work to the interface thread; without it the lines
    // written there might not have arrived yet.
    void AwaitUi() {
        jclass cls = env_->FindClass("android/app/Activity");
        env_->CallStaticVoidMethod(cls, env_->GetStaticMethodID(cls, "awaitUi", "()V"));
        ASSERT_FALSE(env_->ExceptionCheck());
        env_->DeleteLocalRef(cls);
    }

    // Declared before bridge_, which is built from *host_: members are destroyed in reverse order,
    // and TearDown resets them in that order too.
    std::unique_ptr<VmHost> host_;
    std::unique_ptr<engine::JniBridge> bridge_;
    // Belongs to the thread that ran SetUp, so it must not be used from another.
    JNIEnv* env_ = nullptr;
};

TEST_F(JvmBridgeTest, PackageManagerTextsAndASetUpThatRunsOnce) {
    const std::pair<const char*, const char*> answers[] = {
        {"appVersion", "2.1|35"},      {"packageName", "com.fennick.solitaire"},
        {"getCountry", "DE"},          {"getLanguage", "de"},
        {"getAndroidOSVersion", "14"}, {"getAndroidOSModel", "Pixel 8"},
        {"getDeviceId", "a1"},         {"getDeviceSoftwareVersion", "7"},
        {"getResolution", "2400x1080"}};
    for (const auto& [method, text] : answers)
        Answer(method, text);
    EXPECT_EQ(PackageManager::GetAppVersion(), "2.1|35");
    EXPECT_EQ(PackageManager::GetPackageName(), "com.fennick.solitaire");
    EXPECT_EQ(PackageManager::GetCountry(), "DE");
    EXPECT_EQ(PackageManager::GetLanguage(), "de");
    EXPECT_EQ(PackageManager::GetOSVersion(), "14");
    // Four answers joined by dashes: version 14, model Pixel 8, device id a1 and software version
    // 7.
    EXPECT_EQ(PackageManager::GetPhoneInfo(), "14-Pixel 8-a1-7");
    EXPECT_EQ(AndroidPackageManager::GetResolution(), "2400x1080");
    // Seven facade calls share one instance() and one setContext() at the front.
    // getAndroidOSVersion() appears twice, once for GetOSVersion and once as part of GetPhoneInfo.
    EXPECT_THAT(
        Calls(),
        ElementsAre("AndroidPackageManager.instance()",
                    "AndroidPackageManager.setContext(Activity current)",
                    "AndroidPackageManager.appVersion()", "AndroidPackageManager.packageName()",
                    "AndroidPackageManager.getCountry()", "AndroidPackageManager.getLanguage()",
                    "AndroidPackageManager.getAndroidOSVersion()",
                    "AndroidPackageManager.getAndroidOSVersion()",
                    "AndroidPackageManager.getAndroidOSModel()",
                    "AndroidPackageManager.getDeviceId()",
                    "AndroidPackageManager.getDeviceSoftwareVersion()",
                    "AndroidPackageManager.getResolution()"));
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(JvmBridgeTest, TextsCrossWholeBothWays) {
    struct Case {
        std::string sent, received;
    };
    // The text with a NUL needs its length of 10 spelled out (3 + 1 + 6), or the string would end
    // at the NUL.
    const Case cases[] = {
        {"plain", "plain"},
        {"Grüße", "Grüße"},
        {"\xF0\x9F\x82\xA1 ace of spades", "\xF0\x9F\x82\xA1 ace of spades"},  // outside the BMP
        {std::string("nul\0inside", 10), std::string("nul\0inside", 10)},
        {"", ""},
        {"bad \xFF byte", "bad \xEF\xBF\xBD byte"},  // not UTF-8: U+FFFD
    };
    for (const auto& c : cases) {
        // Java answers with the received form, so the last case tests invalid bytes on the way to
        // Java, and U+FFFD itself on the way back.
        Answer("appVersion", c.received);
        EXPECT_EQ(PackageManager::GetAppVersion(), c.received);
        PackageManager::ContactUs("help@fennick.example", c.sent, "");
        const auto calls = Calls();
        ASSERT_FALSE(calls.empty());
        // The last line alone is compared, because the first round also records the set-up, and
        // each round the appVersion call.
        EXPECT_EQ(calls.back(),
                  "AndroidPackageManager.Feedback(String help@fennick.example, String " +
                      c.received + ", String )");
    }
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(JvmBridgeTest, RateAndContactGoToTheJavaSideAsTheyAre) {
    PackageManager::RateUs();
    // The space, the bar and the ampersand must arrive unescaped, as an Intent's text and not as
    // part of a mail address.
    PackageManager::ContactUs("help@fennick.example", "Support 2.1|35 a&b", "");
    EXPECT_THAT(Calls(),
                ElementsAre("AndroidPackageManager.instance()",
                            "AndroidPackageManager.setContext(Activity current)",
                            "AndroidPackageManager.Review()",
                            "AndroidPackageManager.Feedback(String help@fennick.example, String "
                            "Support 2.1|35 a&b, String )"));
    // With the bridge installed, neither call may fall back to opening a URL.
    EXPECT_THAT(engine().openedUrls(), IsEmpty());
}

TEST_F(JvmBridgeTest, NotificationsPassTwelveAndThirteenTypedArguments) {
    const std::string activity = FENNICK_MAIN_ACTIVITY_CLASS;
    // Seconds become milliseconds (90 gives 90000), each bool an int, and the colour 255, 128, 0
    // packs to 0xFF8000 with its alpha left out.
    ASSERT_TRUE(AndroidNativeNotification::SendNotification(7, 90, "T", "M", {255, 128, 0, 255},
                                                            true, false, true, "big"));
    // The defaults show here: the three flags arrive as 1 and the large icon as an empty text. The
    // blue colour packs to 255.
    ASSERT_TRUE(
        AndroidNativeNotification::SendRepeatingNotification(8, 2, 60, "T", "M", {0, 0, 255, 255}));
    // Three million seconds are more milliseconds than an int holds.
    ASSERT_TRUE(AndroidNativeNotification::SendNotification(9, 3'000'000, "a", "b", {1, 2, 3, 0},
                                                            false, false, false));
    ASSERT_TRUE(AndroidNativeNotification::CancelNotification(7));
    const std::string n = "AndroidNativeNotification.";
    // The message is passed twice, as two separate parameters. SetNotification has twelve
    // arguments, and the repeating form adds the interval as a second long, 60 seconds giving
    // 60000.
    EXPECT_THAT(
        Calls(),
        ElementsAre(n + "instance()", n + "setContext(Activity current)",
                    n + "SetNotification(int 7, String " + activity +
                        ", long 90000, String T, String M, String M, int 1, int 0, int 1, String "
                        "big, String app_icon, int " +
                        std::to_string(0xFF8000) + ")",
                    n + "SetRepeatingNotification(int 8, String " + activity +
                        ", long 2000, String T, String M, String M, long 60000, int 1, int 1, int "
                        "1, String , String app_icon, int 255)",
                    n + "SetNotification(int 9, String " + activity +
                        ", long 3000000000, String a, String b, String b, int 0, int 0, int 0, "
                        "String , String app_icon, int " +
                        std::to_string(0x010203) + ")",
                    n + "CancelNotification(int 7)"));
}

TEST_F(JvmBridgeTest, BadgeStartsOnceWithTheActivityThenShowsAndRemovesNumbers) {
    Badge::ShowNumber(1);  // not started: nothing
    // Three numbers choose the form with a time of day, padded to two digits each: 7, 5, 0 becomes
    // "07:05:00". A single number goes over as an int.
    EXPECT_TRUE(Badge::StartService(7, 5, 0));
    // Already started, so it answers true without another call into Java; the value 30 is not
    // recorded until the next run.
    EXPECT_TRUE(Badge::StartService(30));
    Badge::ShowNumber(5);
    Badge::RemoveNumber();
    Bridge::SetForTests(bridge_.get());  // the next run
    EXPECT_TRUE(Badge::StartService(30));
    EXPECT_THAT(Calls(), ElementsAre("badge.Main.startService(Activity current, String 07:05:00)",
                                     "badge.Main.showNumber(int 5)", "badge.Main.removeNumber()",
                                     "badge.Main.startService(Activity current, int 30)"));
}

TEST_F(JvmBridgeTest, ToastShowsOnTheInterfaceThread) {
    EXPECT_TRUE(NativeToast::Show("Saved \xE2\x9C\x93"));
    EXPECT_TRUE(NativeToast::Show("Again"));
    AwaitUi();
    const auto calls = Calls();
    // Six lines are two of set-up, two posted tasks and two toasts. The assertion also protects
    // the indexing and the begin() + 2 below.
    ASSERT_EQ(calls.size(), 6u) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls[0], "AndroidNativeToast.instance()");
    EXPECT_EQ(calls[1], "AndroidNativeToast.setContext(Activity current)");
    // The two tasks may run in either order; each shows on the "ui" thread.
    EXPECT_THAT(
        std::vector<std::string>(calls.begin() + 2, calls.end()),
        ::testing::UnorderedElementsAre("Activity.runOnUiThread(String com.tesselkit.NativeTask)",
                                        "Activity.runOnUiThread(String com.tesselkit.NativeTask)",
                                        "AndroidNativeToast.show(String Saved \xE2\x9C\x93) on ui",
                                        "AndroidNativeToast.show(String Again) on ui"));
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(JvmBridgeTest, LaunchAnalyticsGetTheActivityAndTheHelperTexts) {
    EXPECT_TRUE(AndroidUTM::SetUtmActivity());
    // An empty answer from the first helper makes the second one be asked; the helpers are tried
    // in the order they are passed.
    Answer("getInstallReferrer", "");
    Answer("getLaunchUrl", std::string("utm_source=x&campaignid=") + FENNICK_CAMPAIGN_ID);
    WebForm form;
    // The raw launch text is returned, while the form gets "AdWords" in its place because the text
    // carries the known campaign id.
    EXPECT_EQ(AndroidUTM::AddUTMFormField(form, "src", "getInstallReferrer", "getLaunchUrl"),
              std::string("utm_source=x&campaignid=") + FENNICK_CAMPAIGN_ID);
    EXPECT_EQ(form.fields, (std::vector<std::pair<std::string, std::string>>{{"src", "AdWords"}}));
    EXPECT_THAT(Calls(), ElementsAre("AppLaunchAnalytics.onActivityCreate(Activity current)",
                                     "AnalyticsHelper.getInstallReferrer()",
                                     "AnalyticsHelper.getLaunchUrl()"));
}

TEST_F(JvmBridgeTest, GenericCallsOnStaticFieldsTheActivityAndStaticMethods) {
    const char* holder = "fennick.jvmtest.Holder";
    Answer("name", "shared one");
    Answer("title", "Fennick");
    // With a holder class and a field name, the method is called on the object in that static
    // field. Without them, as for "title" below, it is called on the current activity.
    EXPECT_TRUE(AndroidCall::JavaCall(holder, "shared", "run", {2}));
    EXPECT_EQ(AndroidCall::JavaCall<std::string>(holder, "shared", "name", {}), "shared one");
    EXPECT_EQ(AndroidCall::JavaCall<int>(holder, "shared", "count", {}), 41);
    EXPECT_EQ(AndroidCall::JavaCall<std::string>("title", {}), "Fennick");
    // The C++ types choose the Java signature: a plain 5 goes as int, the int64_t 7 as long, and 5
    // + 7 gives 12.
    EXPECT_EQ(AndroidCall::JavaStaticCall<int>(holder, "total", {5, std::int64_t{7}}), 12);
    EXPECT_THAT(Calls(), ElementsAre("Holder.run(int 2)", "Holder.name()", "Holder.count()",
                                     "SolitaireActivity.title()", "Holder.total(int 5, long 7)"));
    EXPECT_THAT(ErrorLines(), IsEmpty());

    // A null field, a field that is not an object, and one that does not exist.
    for (const char* field : {"empty", "number", "missing"}) {
        // The log is cleared for each field, so that one line per failure can be demanded.
        engine::Log::Clear();
        EXPECT_FALSE(AndroidCall::JavaCall(holder, field, "run", {1})) << field;
        EXPECT_THAT(ErrorLines(), ElementsAre("获得不到Java对象")) << field;
        EXPECT_FALSE(env_->ExceptionCheck()) << field;
    }
    // None of the three failures got as far as calling run.
    EXPECT_THAT(Calls(), IsEmpty());
}

TEST_F(JvmBridgeTest, WithoutAnActivityEachCallLogsOnceAndFallsBack) {
    SetActivity(nullptr);
    WebForm form;
    // Each entry checks its own fallback where there is a value to check. The package name falls
    // back to "Unknown", the phone info to "unknown"; the comparison is exact.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"version", [] { EXPECT_EQ(PackageManager::GetAppVersion(), "1.0.0.0"); }},
        {"package", [] { EXPECT_EQ(PackageManager::GetPackageName(), "Unknown"); }},
        {"phone", [] { EXPECT_EQ(PackageManager::GetPhoneInfo(), "unknown"); }},
        {"rate", [] { PackageManager::RateUs(); }},
        {"contact", [] { PackageManager::ContactUs("a@b", "s", ""); }},
        {"toast", [] { EXPECT_FALSE(NativeToast::Show("x")); }},
        {"badge", [] { EXPECT_FALSE(Badge::StartService(3)); }},
        {"utm", [] { EXPECT_FALSE(AndroidUTM::SetUtmActivity()); }},
        {"notify",
         [] { EXPECT_FALSE(AndroidNativeNotification::SendNotification(1, 1, "t", "m", {})); }},
        {"activity call",
         [] { EXPECT_EQ(AndroidCall::JavaCall<std::string>("title", {}), std::nullopt); }},
    };
    for (const auto& [name, call] : calls) {
        engine::Log::Clear();
        call();
        // One line even for the phone info, which asks Java for four values when it succeeds: the
        // missing activity ends the call at once.
        EXPECT_THAT(ErrorLines(), ElementsAre("#### Current activity not found.")) << name;
    }
    EXPECT_THAT(Calls(), IsEmpty());
    EXPECT_THAT(engine().openedUrls(), IsEmpty());

    // An activity that turns up later is used: nothing of the failure was kept.
    SetActivity("late");
    Answer("appVersion", "3.0");
    EXPECT_EQ(PackageManager::GetAppVersion(), "3.0");
    // The set-up runs now, with the new activity, since the failed attempts above were not taken
    // as done.
    EXPECT_THAT(Calls(), ElementsAre("AndroidPackageManager.instance()",
                                     "AndroidPackageManager.setContext(Activity late)",
                                     "AndroidPackageManager.appVersion()"));
}

TEST_F(JvmBridgeTest, AMissingPlayerClassIsAMissingActivity) {
    // A second bridge on the same host, differing in the player class alone.
    engine::JniBridge other(*host_, "com.fennick.solitaire.NoSuchActivity");
    Bridge::SetForTests(&other);
    EXPECT_EQ(PackageManager::GetAppVersion(), "1.0.0.0");
    EXPECT_THAT(ErrorLines(), ElementsAre("#### Current activity not found."));
    EXPECT_THAT(other.LastError(), HasSubstr("ClassNotFoundException"));
    // The other bridge is a local and ends with this body, before TearDown runs, so the fixture's
    // bridge has to be put back first.
    Bridge::SetForTests(bridge_.get());
}

TEST_F(JvmBridgeTest, MissingClassesAndMethodsFailWithTheReason) {
    EXPECT_FALSE(AndroidCall::JavaStaticCall("com.tesselkit.NoSuchClass", "x", {}));
    EXPECT_THAT(bridge_->LastError(), HasSubstr("ClassNotFoundException"));
    // The argument types are part of the method: total takes an int and a long.
    EXPECT_EQ(AndroidCall::JavaStaticCall<int>("fennick.jvmtest.Holder", "total", {5, 7}),
              std::nullopt);
    // Two plain ints give the signature (II)I. JNI looks for that exact signature and does not
    // widen an int to a long, as a Java compiler would.
    EXPECT_THAT(bridge_->LastError(), HasSubstr("no method total(II)I"));
    EXPECT_THAT(ErrorLines(), IsEmpty()) << "generic calls leave errors to their caller";

    WebForm form;
    // On failure the result is empty and the form gets no field. This facade logs the reason
    // itself, unlike the generic calls above.
    EXPECT_EQ(AndroidUTM::AddUTMFormField(form, "k", "noSuchHelper"), "");
    EXPECT_THAT(form.fields, IsEmpty());
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_THAT(ErrorLines()[0],
                HasSubstr("#### AnalyticsHelper.noSuchHelper() failed: no method "
                          "noSuchHelper()Ljava/lang/String;: java.lang.NoSuchMethodError"));
}

TEST_F(JvmBridgeTest, AThrowingJavaMethodIsLoggedWithItsMessageAndFallsBack) {
    struct Case {
        const char* failing;
        std::function<void()> call;
        std::string line;
    };
    const std::string pm = "com.tesselkit.AndroidPackageManager";
    // The lines are compared whole. The set-up steps and the static startService are logged under
    // the full class name, calls on the package manager's object under the short one.
    const Case cases[] = {
        {"appVersion", [] { EXPECT_EQ(PackageManager::GetAppVersion(), "1.0.0.0"); },
         "#### AndroidPackageManager.appVersion() failed: appVersion: "
         "java.lang.IllegalStateException: appVersion refused"},
        {"instance", [] { EXPECT_EQ(PackageManager::GetPackageName(), "Unknown"); },
         "#### " + pm +
             ".instance() failed: instance: java.lang.IllegalStateException: instance "
             "refused"},
        {"setContext", [] { EXPECT_EQ(PackageManager::GetCountry(), "unknown"); },
         "#### " + pm +
             ".setContext() failed: setContext: java.lang.IllegalStateException: "
             "setContext refused"},
        {"Review", [] { PackageManager::RateUs(); },
         "#### AndroidPackageManager.Review() failed: Review: java.lang.IllegalStateException: "
         "Review refused"},
        {"startService", [] { Badge::StartService(5); },
         "#### com.tesselkit.badge.Main.startService() failed: startService: "
         "java.lang.IllegalStateException: startService refused"},
    };
    for (const auto& c : cases) {
        // Each case starts from nothing: the reset removes the failure set by the case before, and
        // installing the bridge again makes the set-up run again. Without that, the instance and
        // setContext cases would not reach the method that is to throw.
        Static("reset", "()V");
        SetActivity("current");
        Bridge::SetForTests(bridge_.get());
        Fail(c.failing);
        // Cleared after the preparation, so that the one line demanded below comes from the call
        // under test.
        engine::Log::Clear();
        c.call();
        EXPECT_THAT(ErrorLines(), ElementsAre(c.line)) << c.failing;
        EXPECT_FALSE(env_->ExceptionCheck()) << c.failing;
    }
    // A failed set-up is not kept: the next call tries again, and the bridge still works.
    Static("reset", "()V");
    SetActivity("current");
    Bridge::SetForTests(bridge_.get());
    Fail("instance");
    PackageManager::GetAppVersion();
    PackageManager::GetAppVersion();
    // Two calls, two attempts at instance(). Neither goes on to setContext or appVersion after the
    // exception.
    EXPECT_THAT(Calls(), ElementsAre("AndroidPackageManager.instance()",
                                     "AndroidPackageManager.instance()"));
    Answer("name", "still here");
    // A call that works shows that no exception was left pending to spoil the JNI calls that
    // follow.
    EXPECT_EQ(AndroidCall::JavaCall<std::string>("fennick.jvmtest.Holder", "shared", "name", {}),
              "still here");
}

TEST_F(JvmBridgeTest, NoLocalReferenceOutlivesTenThousandCalls) {
    Answer("appVersion", "2.1|35");
    Answer("name", "n");
    // getCountry throws in each round, so the path that clears an exception and logs it is
    // measured for leaks too.
    Fail("getCountry");
    Static("setQuiet", "(Z)V", JNI_TRUE);
    for (int i = 0; i < 10'000; ++i) {
        // ASSERT rather than EXPECT, so a broken call stops the test at once instead of failing
        // ten thousand times.
        ASSERT_EQ(PackageManager::GetAppVersion(), "2.1|35");
        PackageManager::ContactUs("help@fennick.example", "subject", "body");
        ASSERT_EQ(PackageManager::GetCountry(), "unknown");  // throws on the Java side
        AndroidNativeNotification::SendNotification(i, 60, "t", "m", {1, 2, 3, 4});
        AndroidCall::JavaCall<std::string>("fennick.jvmtest.Holder", "shared", "name", {});
        // The failed lookups belong in the loop as well: a class that does not exist, then a
        // method whose signature does not match. Both leave a Java exception that has to be
        // cleared and released.
        AndroidCall::JavaStaticCall("com.tesselkit.NoSuchClass", "x", {});
        AndroidCall::JavaStaticCall<int>("fennick.jvmtest.Holder", "total", {1, 2});
    }
    // Every text that crossed (answers and arguments) is garbage once the calls are done:
    // a local reference kept by the native side would keep it alive.
    EXPECT_GE(StaticInt("fennick/jvmtest/Recorder", "trackedCount"), 60'000);
    EXPECT_EQ(StaticInt("fennick/jvmtest/Recorder", "liveTracked"), 0);
    // -Xcheck:jni warns as soon as the live local references pass their capacity.
    EXPECT_THAT(JvmOutput(), Not(HasSubstr("local refs")));
}

}  // namespace
