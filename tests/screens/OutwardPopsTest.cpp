// Rating, quitting and the more-games strip.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/CommonSetting.h"
#include "data/PlayerData.h"
#include "device/Bridge.h"
#include "device/FakeBridge.h"
#include "screens/MoregamePop.h"
#include "screens/ScreenFixture.h"
#include "shell/Settings.h"

namespace {

// Starts on the home page with the default launch. The test of quitting needs a data folder it can
// read afterwards, so it uses ScreenTest instead.
class OutwardTest : public ScreenTest {
  protected:
    void SetUp() override { Open(); }
};

// The complete link expected on a desktop, with spaces written as %20 and an empty body. It is
// compared as a whole, so any change to the subject's wording shows up here.
const std::string kMail =
    std::string("mailto:") + FENNICK_SUPPORT_EMAIL +
    "?subject=Fennick%20Solitaire%20Support-1.0.0.0-LinuxDesktopunknown&body=";

TEST_F(OutwardTest, RateOpensTheStorePageAndMarksTheAppRated) {
    CommonSetting::Instance().IsRated = true;
    TapObj("HomePage/bg/btnRateUs");
    EXPECT_EQ(Pops(), Names{"RatePop"}) << "offered from home even when rated";
    // Cleared again, so that the true checked below can only come from the tap on the button.
    CommonSetting::Instance().IsRated = false;
    TapObj("RatePop/bg/btnRate");
    EXPECT_TRUE(CommonSetting::Instance().IsRated);
    EXPECT_EQ(app().Urls(), Names{"market://details?id=Unknown"});
    EXPECT_TRUE(Pops().empty());
    EXPECT_EQ(Layer(), "UI");
}

// Buttons drawn without a pressed picture darken while held and clear again on release.
TEST_F(OutwardTest, ButtonsWithoutAPressedPictureDarkenWhileHeld) {
    TapObj("HomePage/bg/btnRateUs");
    for (const char* path : {"RatePop/bg/btnRate", "RatePop/bg/btnWorse", "RatePop/bg/btnLater",
                             "HomePage/bg/titlebg/statisticsBoard/btnReset"}) {
        // The first three buttons belong to the open rating pop-up. The last is on the home page
        // beneath it, so the pop-up has to be closed before that one can be pressed.
        if (std::string(path).rfind("HomePage", 0) == 0) {
            BackAndSettle();
            app().RunSeconds(0.5);
        }
        // The colour is on the child that draws the button, not on the button object itself.
        const auto* sprite = app().Get<engine::SpriteWidget>(std::string(path) + "/_buttonGo");
        ASSERT_NE(sprite, nullptr) << path;
        const engine::Vec3 at = Pos(path);
        // Pressed without a release, as the darkening is only there while the button is held.
        app().Press(at.x, at.y);
        EXPECT_LT(sprite->color.r, 0.9f) << path;
        app().Move(at.x + 200, at.y + 200);  // off the button: cancelled, not released on it
        EXPECT_EQ(sprite->color, engine::Color::White()) << path;
        // Released away from the button, so its action does not run. Otherwise the first button
        // would close the pop-up that the next two need.
        app().Release(at.x + 200, at.y + 200);
        EXPECT_EQ(sprite->color, engine::Color::White()) << path;
    }
}

TEST_F(OutwardTest, WorseOpensTheSupportMailAndLaterOnlyCloses) {
    TapObj("HomePage/bg/btnRateUs");
    TapObj("RatePop/bg/btnWorse");
    EXPECT_EQ(app().Urls(), Names{kMail});
    EXPECT_FALSE(CommonSetting::Instance().IsRated);
    EXPECT_TRUE(Pops().empty());
    TapObj("HomePage/bg/btnRateUs");
    TapObj("RatePop/bg/btnLater");
    EXPECT_TRUE(Pops().empty());
    // Still the one mail link from before: Later has opened nothing.
    EXPECT_EQ(app().Urls().size(), 1u);
    EXPECT_FALSE(CommonSetting::Instance().IsRated);
}

TEST_F(OutwardTest, OnAPhoneTheSupportMailNamesTheModelAndNeverTheDeviceId) {
    FakeBridge phone;
    // The fake answers with these values in place of a real phone. The version goes into the
    // subject just as it stands, bar included.
    phone.strings = {{"appVersion", "2.1|35"},
                     {"getAndroidOSVersion", "14"},
                     {"getAndroidOSModel", "Pixel 8"},
                     {"getDeviceId", "35-209900-176148-1"},
                     {"getDeviceSoftwareVersion", "7"}};
    Bridge::SetForTests(&phone);
    TapObj("HomePage/bg/btnRateUs");
    TapObj("RatePop/bg/btnWorse");
    const auto feedback = phone.CallsOf("Feedback");
    ASSERT_EQ(feedback.size(), 1u);
    // The subject is the second argument of the call.
    const std::string subject = std::get<std::string>(feedback[0].args[1]);
    EXPECT_EQ(subject.rfind("Fennick Solitaire Support-2.1|35-", 0), 0u) << subject;
    // Seven characters is the length of the model's name, which must close the subject.
    EXPECT_EQ(subject.substr(subject.size() - 7), "Pixel 8") << subject;
    // Searches for the middle digits alone, so the id would be found even if its dashes were
    // dropped.
    EXPECT_EQ(subject.find("209900"), std::string::npos) << subject;
    // The fake lives on this test's stack, so the bridge must let go of it before the test
    // returns.
    Bridge::SetForTests(nullptr);
}

TEST_F(OutwardTest, QuitTriesTheAdvertisedGameOrStays) {
    // Two differently named buttons lead to the same link.
    for (const char* button : {"QuitPop/bg/btnRecommend", "QuitPop/bg/btnReplay"}) {
        app().Back();
        ASSERT_EQ(Pops(), Names{"QuitPop"});
        TapObj(button);
        EXPECT_TRUE(Pops().empty()) << button;
        EXPECT_EQ(app().Urls().back(), FENNICK_QUIT_PROMO_URL) << button;
    }
    app().Back();
    TapObj("QuitPop/bg/btnContinue");
    EXPECT_TRUE(Pops().empty());
    EXPECT_FALSE(app().engine().quitRequested());
    // One link for each of the two rounds and none for staying. The count is needed because the
    // second round's check of the last link would also pass on the one left by the first.
    EXPECT_EQ(app().Urls().size(), 2u);
}

TEST_F(ScreenTest, QuitWritesEveryRecordBeforeTheAppEnds) {
    Launch l;
    l.dataDir = MakeTempDir();
    Open(l);
    // One change in each of two records, both in memory only, so finding them on disk shows that
    // quitting wrote both.
    PlayerData::Instance().TwoPairsWonCounts = 17;
    CommonSetting::Instance().IsSound = false;
    app().Back();
    TapObj("QuitPop/bg/btnMenu");
    // Quitting only sets a request here. The app object is still alive, so the records read below
    // were written by the quit and not by its destruction.
    EXPECT_TRUE(app().engine().quitRequested());
    EXPECT_TRUE(Pops().empty());
    const auto player = StoredRecord<PlayerData>(l.dataDir, "PlayerData");
    const auto settings = StoredRecord<CommonSetting>(l.dataDir, "CommonSetting");
    ASSERT_TRUE(player && settings);
    EXPECT_EQ(player->TwoPairsWonCounts, 17);
    EXPECT_FALSE(settings->IsSound);
    // A single launch in an empty folder is expected to leave 2 here.
    EXPECT_EQ(settings->LaunchCount, 2);
    // The app must be gone before its folder is deleted.
    app_.reset();
    std::filesystem::remove_all(l.dataDir);
}

TEST_F(OutwardTest, TheStripOpensTheTappedGamesLink) {
    TapObj("HomePage/bg/btnMoregame");
    EXPECT_FALSE(Shown("HomePage"));
    EXPECT_EQ(Pops(), Names{"MoregamePop"});
    const auto& entries = MoregamePop::Entries();
    ASSERT_EQ(entries.size(), 10u);
    const std::string strip = "MoregamePop/bg/introductionPanelGo/PartOne/";
    // Only the first three icons are on the screen, at -250, 0 and 250; a fourth at 500 would lie
    // beyond the edge at 400. The tenth is therefore checked only by place: -250 + 9 * 250 = 2000.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(app().Find(strip + entries[i].icon)->localPosition.x,
                        -250.f + 250.f * static_cast<float>(i));
        TapObj(strip + entries[i].icon);
        EXPECT_EQ(app().Urls().back(), entries[i].url);
    }
    EXPECT_FLOAT_EQ(app().Find(strip + entries[9].icon)->localPosition.x, 2000);
    // Opening a link leaves the strip open.
    EXPECT_EQ(Pops(), Names{"MoregamePop"});
}

TEST_F(OutwardTest, DraggingAnywhereOnTheStripScrollsItWithoutOpeningALink) {
    TapObj("HomePage/bg/btnMoregame");
    const std::string panel = "MoregamePop/bg/introductionPanelGo";
    const std::string first = panel + "/PartOne/" + MoregamePop::Entries()[0].icon;
    const std::string second = panel + "/PartOne/" + MoregamePop::Entries()[1].icon;
    const float x0 = Pos(first).x;
    app().Drag(Pos(second).x, 97, Pos(second).x - 300, 97);  // on an icon, within the screen
    app().RunSeconds(1);
    EXPECT_TRUE(app().Urls().empty());
    const float x1 = Pos(first).x;
    // The finger moved 300; asking for 250 leaves room for the part of a drag that does not
    // scroll.
    EXPECT_LT(x1, x0 - 250);
    // Starts where there is no icon, so the strip itself must take the drag too.
    app().Drag(-125, 97, -425, 97);  // between two icons
    app().RunSeconds(1);
    EXPECT_LT(Pos(first).x, x1 - 250);
    EXPECT_TRUE(app().Urls().empty());

    TapObj("MoregamePop/bg/btnMenu");
    EXPECT_TRUE(Shown("HomePage"));
    EXPECT_TRUE(Pops().empty());
    // Closing destroys the pop-up instead of hiding it, so the scrolled position is lost and the
    // next opening starts at the first game.
    EXPECT_EQ(app().Find("MoregamePop"), nullptr);
    TapObj("HomePage/bg/btnMoregame");
    EXPECT_FLOAT_EQ(Pos(first).x, x0) << "rebuilt at its start";
    app().Back();
    EXPECT_TRUE(Shown("HomePage"));
    EXPECT_TRUE(Pops().empty());
}

TEST_F(OutwardTest, AnEntryThatIsNotInTheTableIsLoggedAndOpensNothing) {
    TapObj("HomePage/bg/btnMoregame");
    // Built by hand outside the scene, with a name that matches no entry.
    engine::GameObject stray(engine::GameObject::PassKey{}, "not_a_game");
    // Emptied first, so the single line expected below can only come from this call.
    app().ClearLog();
    MoregamePop::Instance()->OnMoregameRelease(&stray);
    EXPECT_TRUE(app().Urls().empty());
    const auto log = app().LogLines();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("not_a_game"), std::string::npos);
}

}  // namespace
