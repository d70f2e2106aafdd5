// The device facades through a bridge double (the Android paths) and with the build's own
// unavailable bridge (the desktop fallbacks).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "device/AndroidCall.h"
#include "device/AndroidNativeNotification.h"
#include "device/AndroidUTM.h"
#include "device/Badge.h"
#include "device/Bridge.h"
#include "device/FakeBridge.h"
#include "device/Initializer.h"
#include "device/NativeToast.h"
#include "device/PackageManager.h"
#include "device/Settings.h"
#include "support/EngineFixture.h"

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace {

// std::get throws when the argument holds another type, so reading a text also checks that a text
// was passed.
std::string Str(const engine::JniArg& a) {
    return std::get<std::string>(a);
}

}  // namespace

class DesktopBridgeTest : public EngineFixture {};

// A missing Android side is an ordinary state: the getters give fixed texts, the actions return
// false and no error is logged. Note the capital in the package name's fallback, which the store
// link below repeats.
TEST_F(DesktopBridgeTest, FallbacksWhenNoAndroidSide) {
    EXPECT_EQ(PackageManager::GetAppVersion(), "1.0.0.0");
    EXPECT_EQ(PackageManager::GetPackageName(), "Unknown");
    EXPECT_EQ(PackageManager::GetCountry(), "unknown");
    EXPECT_EQ(PackageManager::GetLanguage(), "unknown");
    EXPECT_EQ(PackageManager::GetOSVersion(), "unknown");
    EXPECT_EQ(PackageManager::GetPhoneInfo(), "unknown");
    EXPECT_FALSE(NativeToast::Show("hi"));
    EXPECT_FALSE(Badge::StartService(3));
    EXPECT_FALSE(AndroidUTM::SetUtmActivity());
    EXPECT_FALSE(AndroidCall::JavaStaticCall("a.B", "m", {}));
    EXPECT_THAT(ErrorLines(), IsEmpty());
}

TEST_F(DesktopBridgeTest, RateUsOpensTheStorePageOfTheUnknownPackage) {
    PackageManager::RateUs();
    EXPECT_THAT(engine().openedUrls(), ElementsAre("market://details?id=Unknown"));
}

// Letters, digits and -._~ stay as they are; other bytes become % and two upper-case hex digits. A
// space is %20, not +, and ü, two bytes in UTF-8, becomes %C3%BC. The address itself is not
// encoded, and an empty body still leaves &body= in the link.
TEST_F(DesktopBridgeTest, ContactUsPercentEncodesSubjectAndBody) {
    struct Case {
        std::string subject, body, expected;
    };
    const Case cases[] = {
        {"Fennick Solitaire Support-1.0.0.0-Linux", "",
         "mailto:help@fennick.example?subject=Fennick%20Solitaire%20Support-1.0.0.0-Linux&body="},
        {"a&b=c#d?e/f+g", "x y",
         "mailto:help@fennick.example?subject=a%26b%3Dc%23d%3Fe%2Ff%2Bg&body=x%20y"},
        {"-._~AZaz09", "Grüße\n",
         "mailto:help@fennick.example?subject=-._~AZaz09&body=Gr%C3%BC%C3%9Fe%0A"},
    };
    for (const auto& c : cases)
        PackageManager::ContactUs("help@fennick.example", c.subject, c.body);
    // Stops here on a wrong count, as the loop below indexes the opened links by case.
    ASSERT_EQ(engine().openedUrls().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(engine().openedUrls()[i], cases[i].expected);
}

// A text without a bar is returned whole, and one that starts with a bar gives an empty name.
TEST(PackageManagerText, VersionNameIsThePartBeforeTheFirstBar) {
    EXPECT_EQ(PackageManager::VersionName("2.1|35"), "2.1");
    EXPECT_EQ(PackageManager::VersionName("2.1|35|x"), "2.1");
    EXPECT_EQ(PackageManager::VersionName("1.0.0.0"), "1.0.0.0");
    EXPECT_EQ(PackageManager::VersionName("|7"), "");
}

class AndroidBridgeTest : public EngineFixture {
  protected:
    void SetUp() override {
        // The base goes first: starting the engine drops a bridge set for tests, as
        // AnEngineRestartDropsTheDoubleAndTheCachedObjects shows.
        EngineFixture::SetUp();
        Bridge::SetForTests(&fake);
    }
    // Only its address is handed to Bridge, and objects it gives out refer back to it, so it has
    // to outlive their use.
    FakeBridge fake;
};

// Two getters share one Java object: it is fetched and given the activity on first use, then kept.
// The version comes back uncut, with its bar, since GetAppVersion does not apply VersionName.
TEST_F(AndroidBridgeTest, PackageManagerIsSetUpOnceWithTheActivity) {
    fake.strings["appVersion"] = "2.1|35";
    fake.strings["packageName"] = "com.fennick.solitaire";
    EXPECT_EQ(PackageManager::GetAppVersion(), "2.1|35");
    EXPECT_EQ(PackageManager::GetPackageName(), "com.fennick.solitaire");

    const auto instance = fake.CallsOf("instance");
    ASSERT_EQ(instance.size(), 1u);
    EXPECT_EQ(instance[0].target, "com.tesselkit.AndroidPackageManager");
    const auto context = fake.CallsOf("setContext");
    ASSERT_EQ(context.size(), 1u);
    ASSERT_EQ(context[0].args.size(), 1u);
    // Compares addresses only; the activity object itself is not touched.
    EXPECT_EQ(std::get<const engine::JavaObject*>(context[0].args[0]), fake.lastActivity);
    EXPECT_EQ(fake.activityReads, 1);
}

// The Java object is still obtained here, as nothing is listed as failing; it is the text calls on
// it that give no value.
TEST_F(AndroidBridgeTest, FailedCallsGiveTheFallbacks) {
    // No answers configured: every text call fails on the Java side.
    EXPECT_EQ(PackageManager::GetAppVersion(), "1.0.0.0");
    EXPECT_EQ(PackageManager::GetPackageName(), "Unknown");
    EXPECT_EQ(PackageManager::GetCountry(), "unknown");
    // How many lines are logged is left open; only the mark at their start is required.
    for (const auto& line : ErrorLines())
        EXPECT_EQ(line.rfind("#### ", 0), 0u) << line;
}

// A failed setup is not remembered: the next call looks for the activity again and logs again,
// hence two lines. RateUs does not turn to the store link in this state, because that path belongs
// to the desktop.
TEST_F(AndroidBridgeTest, MissingActivityIsLoggedAndNothingIsCalled) {
    fake.hasActivity = false;
    EXPECT_EQ(PackageManager::GetAppVersion(), "1.0.0.0");
    PackageManager::RateUs();
    EXPECT_THAT(ErrorLines(), ElementsAre("#### Current activity not found.",
                                          "#### Current activity not found."));
    EXPECT_THAT(fake.CallsOf("Review"), IsEmpty());
    EXPECT_THAT(engine().openedUrls(), IsEmpty());
}

// Percent encoding belongs to the mailto link alone. The Java side gets the raw texts, including
// the empty body as a third argument, and no link is opened.
TEST_F(AndroidBridgeTest, RateAndContactGoToTheJavaSideUnencoded) {
    PackageManager::RateUs();
    PackageManager::ContactUs("help@fennick.example", "a b&c", "");
    EXPECT_EQ(fake.CallsOf("Review").size(), 1u);
    const auto feedback = fake.CallsOf("Feedback");
    ASSERT_EQ(feedback.size(), 1u);
    ASSERT_EQ(feedback[0].args.size(), 3u);
    EXPECT_EQ(Str(feedback[0].args[0]), "help@fennick.example");
    EXPECT_EQ(Str(feedback[0].args[1]), "a b&c");
    EXPECT_EQ(Str(feedback[0].args[2]), "");
    EXPECT_THAT(engine().openedUrls(), IsEmpty());
}

TEST_F(AndroidBridgeTest, PhoneInfoJoinsFourTextsWithDashes) {
    fake.strings = {{"getAndroidOSVersion", "14"},
                    {"getAndroidOSModel", "Pixel 8"},
                    {"getDeviceId", "abc"},
                    {"getDeviceSoftwareVersion", "7"}};
    EXPECT_EQ(PackageManager::GetPhoneInfo(), "14-Pixel 8-abc-7");
    // One missing part makes the whole text unknown, rather than leaving a gap between dashes.
    fake.strings.erase("getDeviceId");
    EXPECT_EQ(PackageManager::GetPhoneInfo(), "unknown");
}

TEST_F(AndroidBridgeTest, BadgeTimeOfDayIsCheckedAndFormatted) {
    struct Case {
        int h, m, s;
        bool starts;
        const char* text;
    };
    // The refused times are each one past a limit, and 23:59:59 is the latest accepted. Single
    // digits are padded to two, so 7, 5, 0 is sent as 07:05:00.
    const Case cases[] = {
        {24, 0, 0, false, nullptr},     {0, 60, 0, false, nullptr},  {0, 0, 60, false, nullptr},
        {23, 59, 59, true, "23:59:59"}, {7, 5, 0, true, "07:05:00"},
    };
    for (const auto& c : cases) {
        Bridge::SetForTests(&fake);  // a fresh, unstarted badge for each case
        // Calls and log lines pile up otherwise, and the counts below are per case.
        fake.calls.clear();
        engine::Log::Clear();
        EXPECT_EQ(Badge::StartService(c.h, c.m, c.s), c.starts) << c.h << ":" << c.m << ":" << c.s;
        const auto start = fake.CallsOf("startService");
        // A refused time must not reach Java at all, and it logs one line that names the hour even
        // when the minute or second is out of range.
        if (!c.starts) {
            EXPECT_THAT(start, IsEmpty());
            ASSERT_EQ(ErrorLines().size(), 1u);
            EXPECT_THAT(ErrorLines()[0], HasSubstr("hour"));
            continue;
        }
        ASSERT_EQ(start.size(), 1u);
        EXPECT_EQ(start[0].target, "com.tesselkit.badge.Main");
        ASSERT_EQ(start[0].args.size(), 2u);
        EXPECT_EQ(std::get<const engine::JavaObject*>(start[0].args[0]), fake.lastActivity);
        EXPECT_EQ(Str(start[0].args[1]), c.text);
    }
}

// A number shown before the start is dropped, not kept for later. The second start returns true
// without calling Java, so the first value, 30, stays in force and 40 is ignored.
TEST_F(AndroidBridgeTest, BadgeNumbersOnlyAfterTheServiceStartedOnce) {
    Badge::ShowNumber(5);
    EXPECT_THAT(fake.CallsOf("showNumber"), IsEmpty());
    EXPECT_TRUE(Badge::StartService(30));
    EXPECT_TRUE(Badge::StartService(40));
    const auto start = fake.CallsOf("startService");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(std::get<int>(start[0].args[1]), 30);
    Badge::ShowNumber(5);
    Badge::RemoveNumber();
    ASSERT_EQ(fake.CallsOf("showNumber").size(), 1u);
    EXPECT_EQ(std::get<int>(fake.CallsOf("showNumber")[0].args[0]), 5);
    EXPECT_EQ(fake.CallsOf("removeNumber").size(), 1u);
}

TEST_F(AndroidBridgeTest, NotificationArgumentsAndColour) {
    // Red, green and blue are packed from the high byte down and alpha is dropped: 255 * 65536 +
    // 128 * 256 + 0 = 16744448, which is 0xFF8000.
    EXPECT_EQ(AndroidNativeNotification::ColorToInt({255, 128, 0, 255}), 0xFF8000);
    EXPECT_EQ(AndroidNativeNotification::ColorToInt({1, 2, 3, 0}), 0x010203);

    ASSERT_TRUE(AndroidNativeNotification::SendNotification(7, 90, "T", "M", {255, 128, 0, 255},
                                                            true, false, true, "big"));
    ASSERT_TRUE(
        AndroidNativeNotification::SendRepeatingNotification(8, 2, 60, "T", "M", {0, 0, 255, 255}));
    const auto once = fake.CallsOf("SetNotification");
    ASSERT_EQ(once.size(), 1u);
    const auto& a = once[0].args;
    // Java takes these by position, so count and order are part of the contract. The delay is
    // given in seconds and sent as 64-bit milliseconds, 90 becoming 90000; the message is sent
    // twice, and the three flags go as 1 or 0.
    ASSERT_EQ(a.size(), 12u);
    EXPECT_EQ(std::get<int>(a[0]), 7);
    EXPECT_EQ(Str(a[1]), FENNICK_MAIN_ACTIVITY_CLASS);
    EXPECT_EQ(std::get<std::int64_t>(a[2]), 90000);
    EXPECT_EQ(Str(a[3]), "T");
    EXPECT_EQ(Str(a[4]), "M");
    EXPECT_EQ(Str(a[5]), "M");
    EXPECT_EQ(std::get<int>(a[6]), 1);
    EXPECT_EQ(std::get<int>(a[7]), 0);
    EXPECT_EQ(std::get<int>(a[8]), 1);
    EXPECT_EQ(Str(a[9]), "big");
    EXPECT_EQ(Str(a[10]), "app_icon");
    EXPECT_EQ(std::get<int>(a[11]), 0xFF8000);

    const auto repeating = fake.CallsOf("SetRepeatingNotification");
    ASSERT_EQ(repeating.size(), 1u);
    const auto& r = repeating[0].args;
    // One more than above: the repeat interval sits at index 6, in milliseconds like the delay,
    // and moves the flags and what follows up by one. The first flag is on when the caller leaves
    // it out.
    ASSERT_EQ(r.size(), 13u);
    EXPECT_EQ(std::get<std::int64_t>(r[2]), 2000);
    EXPECT_EQ(Str(r[5]), "M");
    EXPECT_EQ(std::get<std::int64_t>(r[6]), 60000);
    EXPECT_EQ(std::get<int>(r[7]), 1);
    EXPECT_EQ(std::get<int>(r[12]), 0x0000FF);
    // One shared notification object for both.
    EXPECT_EQ(fake.CallsOf("instance").size(), 1u);
}

// Show returns true once the task is handed to the interface thread, before anything is shown. The
// double only stores the task, so the test runs it by hand and then looks for the call.
TEST_F(AndroidBridgeTest, ToastShowsOnTheInterfaceThread) {
    EXPECT_TRUE(NativeToast::Show("Saved"));
    EXPECT_THAT(fake.CallsOf("show"), IsEmpty());
    ASSERT_EQ(fake.uiTasks.size(), 1u);
    fake.uiTasks[0]();
    const auto show = fake.CallsOf("show");
    ASSERT_EQ(show.size(), 1u);
    // The double names an object after the class that made it, so this is an instance call on the
    // toast object.
    EXPECT_EQ(show[0].target, "object:com.tesselkit.AndroidNativeToast");
    EXPECT_EQ(Str(show[0].args[0]), "Saved");
}

TEST_F(AndroidBridgeTest, CampaignFieldRule) {
    const std::string campaign = FENNICK_CAMPAIGN_ID;
    struct Case {
        std::optional<std::string> first, second;
        std::vector<std::pair<std::string, std::string>> fields;
        std::string returned;
    };
    const std::string adText = "utm_source=x&gclid=1&campaignid=" + campaign + "&k=v";
    // A non-empty first text is the field's value and is returned. Otherwise the second text is
    // returned, and the field becomes AdWords only if a campaignid parameter equals the campaign:
    // the bare id, or the id under utm_campaign, adds no field. A longer id in a later campaignid
    // does not undo a match.
    const Case cases[] = {
        {"google-play", adText, {{"src", "google-play"}}, "google-play"},
        {"", adText, {{"src", "AdWords"}}, adText},
        {std::nullopt, adText, {{"src", "AdWords"}}, adText},
        {"", "campaignid=other&" + campaign, {}, "campaignid=other&" + campaign},
        {"", "utm_campaign=" + campaign, {}, "utm_campaign=" + campaign},
        {"", "", {}, ""},
        {"",
         "campaignid=" + campaign + "&campaignid=" + campaign + "2",
         {{"src", "AdWords"}},
         "campaignid=" + campaign + "&campaignid=" + campaign + "2"},
    };
    for (const auto& c : cases) {
        fake.strings.clear();
        // No entry means the call fails, which the rule treats like an empty first text.
        if (c.first) fake.strings["first"] = *c.first;
        if (c.second) fake.strings["second"] = *c.second;
        WebForm form;
        EXPECT_EQ(AndroidUTM::AddUTMFormField(form, "src", "first", "second"), c.returned);
        EXPECT_EQ(form.fields, c.fields) << c.returned;
    }
    // With a single name the text goes into the form as it is, with no campaign check.
    WebForm form;
    fake.strings = {{"only", "ref"}};
    EXPECT_EQ(AndroidUTM::AddUTMFormField(form, "k", "only"), "ref");
    EXPECT_EQ(form.fields, (std::vector<std::pair<std::string, std::string>>{{"k", "ref"}}));
}

TEST_F(AndroidBridgeTest, UtmActivityHandsOverTheActivity) {
    EXPECT_TRUE(AndroidUTM::SetUtmActivity());
    const auto calls = fake.CallsOf("onActivityCreate");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].target, "com.tesselkit.analytics.AppLaunchAnalytics");
    // The same call now fails on the Java side, which gives false and one logged error.
    fake.failing = {"onActivityCreate"};
    EXPECT_FALSE(AndroidUTM::SetUtmActivity());
    EXPECT_EQ(ErrorLines().size(), 1u);
}

// With a class and a field name, the method runs on the object in that static field; with a method
// name alone, it runs on the current activity. The template argument picks the result type. A
// missing field logs an error and the method is not called, so run is recorded once.
TEST_F(AndroidBridgeTest, GenericCallOnAStaticFieldObject) {
    EXPECT_FALSE(AndroidCall::JavaCall("a.B", "missing", "run", {}));
    EXPECT_THAT(ErrorLines(), ElementsAre("获得不到Java对象"));

    fake.objectFields = {"shared"};
    fake.strings["name"] = "n";
    fake.ints["count"] = 3;
    EXPECT_TRUE(AndroidCall::JavaCall("a.B", "shared", "run", {1}));
    EXPECT_EQ(AndroidCall::JavaCall<std::string>("a.B", "shared", "name", {}), "n");
    EXPECT_EQ(AndroidCall::JavaCall<int>("a.B", "shared", "count", {}), 3);
    EXPECT_EQ(AndroidCall::JavaCall<std::string>("name", {}), "n");  // on the activity
    EXPECT_EQ(AndroidCall::JavaStaticCall<int>("a.B", "count", {}), 3);
    EXPECT_EQ(fake.CallsOf("run").size(), 1u);
}

TEST_F(AndroidBridgeTest, AnEngineRestartDropsTheDoubleAndTheCachedObjects) {
    fake.strings["appVersion"] = "3.0";
    EXPECT_EQ(PackageManager::GetAppVersion(), "3.0");
    EXPECT_TRUE(Badge::StartService(1));
    // The double still answers 3.0, so the fallback below proves that neither it nor the cached
    // object is asked any more. The badge counts as not started again.
    StartEngine();
    EXPECT_EQ(PackageManager::GetAppVersion(), "1.0.0.0");
    EXPECT_FALSE(Badge::IsStarted());
}

class InitializerTest : public EngineFixture {};

// The second component does not replace the first; it only logs an error. Instance() is right
// straight after AddComponent, with no engine step in between.
TEST_F(InitializerTest, OnlyOneInstance) {
    auto* first = engine::GameObject::Create("Tesselkit")->AddComponent<Initializer>();
    EXPECT_EQ(Initializer::Instance(), first);
    engine::GameObject::Create("Again")->AddComponent<Initializer>();
    EXPECT_EQ(Initializer::Instance(), first);
    EXPECT_THAT(ErrorLines(), ElementsAre("You should initialize Tesselkit only once."));
}
