// First and later launches, and the help pop-up in both its forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "data/CommonSetting.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "screens/HelpPop.h"
#include "screens/ScreenFixture.h"
#include "shell/GameRoot.h"
#include "shell/Res.h"
#include "shell/Settings.h"

namespace {

class StartupTest : public ScreenTest {
  protected:
    // A launch on `dir` as the player makes it: nothing set beforehand.
    void Launch(const std::string& dir) {
        app_.reset();
        HeadlessApp::Options o;
        o.dataDir = dir;
        app_ = std::make_unique<HeadlessApp>(o);
        app_->RunFrames(1);
    }
};

TEST_F(StartupTest, FirstLaunchShowsOnlyTheRulesAndItsMenuButtonLeadsHome) {
    const std::string dir = MakeTempDir();
    Launch(dir);
    EXPECT_EQ(Pops(), Names{"HelpPop"});
    EXPECT_EQ(Layer(), "POP");
    EXPECT_EQ(CommonSetting::Instance().LaunchCount, 1);
    EXPECT_TRUE(Shown("HelpPop/bg/introductionPanelGo/PartOne/PartOnetext"));
    EXPECT_TRUE(Shown("HelpPop/bg/btnMenu"));
    for (const char* hidden :
         {"HelpPop/btnTips", "HelpPop/bg/btnBack", "HelpPop/bg/betEmail", "HelpPop/bg/versionText"})
        EXPECT_FALSE(Shown(hidden)) << hidden;

    app().ClearSounds();
    TapObj("HelpPop/bg/btnMenu");
    EXPECT_EQ(app().Sounds(), Names{"button_click"});
    EXPECT_EQ(Page(), "HomePage");
    EXPECT_TRUE(Pops().empty());
    EXPECT_EQ(Layer(), "UI");
    EXPECT_EQ(app().Find("HelpPop"), nullptr) << "the help pop-up is destroyed when it closes";

    app().Quit();
    Launch(dir);
    EXPECT_EQ(Page(), "HomePage");
    EXPECT_TRUE(Pops().empty());
    EXPECT_EQ(Layer(), "UI");
    EXPECT_EQ(CommonSetting::Instance().LaunchCount, 2);
    app_.reset();
    std::filesystem::remove_all(dir);
}

TEST_F(StartupTest, TheBackKeyOnTheFirstLaunchHelpAlsoLeadsHome) {
    Launch(MakeTempDir());
    app().Back();
    EXPECT_EQ(Page(), "HomePage");
    EXPECT_TRUE(Pops().empty());
    EXPECT_EQ(Layer(), "UI");
    EXPECT_TRUE(Shown("HomePage/bg/btnNewGame"));
}

TEST_F(ScreenTest, HelpFromHomeShowsTheTipThenTheRulesWithContactAndVersion) {
    Open();
    TapObj("HomePage/bg/btnHelp");
    EXPECT_FALSE(Shown("HomePage")) << "the home page is switched off behind the help";
    EXPECT_EQ(Pops(), Names{"HelpPop"});
    EXPECT_TRUE(Shown("HelpPop/btnTips"));
    EXPECT_FALSE(Shown("HelpPop/bg"));

    TapObj("HelpPop/btnTips");
    EXPECT_FALSE(Shown("HelpPop/btnTips"));
    EXPECT_TRUE(Shown("HelpPop/bg/introductionPanelGo/PartOne/PartOnetext"));
    EXPECT_TRUE(Shown("HelpPop/bg/btnBack"));
    EXPECT_FALSE(Shown("HelpPop/bg/btnMenu"));
    EXPECT_EQ(LabelText("HelpPop/bg/versionText"), "V1.0.0.0");

    TapObj("HelpPop/bg/betEmail");
    ASSERT_EQ(app().Urls().size(), 1u);
    EXPECT_EQ(app().Urls()[0],
              std::string("mailto:") + FENNICK_SUPPORT_EMAIL +
                  "?subject=Fennick%20Solitaire%20Support-1.0.0.0-LinuxDesktopunknown&body=");
    EXPECT_EQ(Pops(), Names{"HelpPop"}) << "the mail leaves the help open";

    TapObj("HelpPop/bg/btnBack");
    EXPECT_EQ(Page(), "HomePage");
    EXPECT_TRUE(Shown("HomePage"));
    EXPECT_TRUE(Pops().empty());

    TapObj("HomePage/bg/btnHelp");
    EXPECT_TRUE(Shown("HelpPop/btnTips")) << "rebuilt: the tip comes first again";
    app().Back();
    EXPECT_EQ(Page(), "HomePage");
    EXPECT_TRUE(Shown("HomePage"));
    EXPECT_TRUE(Pops().empty());
}

TEST(HelpPopVersion, ShowsVAndThePartBeforeTheFirstBar) {
    struct Case {
        const char* version;
        const char* shown;
    };
    for (const Case c : {Case{"2.1|45", "V2.1"}, Case{"1.0.0.0", "V1.0.0.0"}, Case{"3|4|5", "V3"},
                         Case{"|9", "V"}, Case{"", "V"}})
        EXPECT_EQ(HelpPop::VersionLabel(c.version), c.shown) << c.version;
}

TEST_F(ScreenTest, TheRulesPictureScrollsAndSpringsBackWithinItsPanel) {
    Open();
    TapObj("HomePage/bg/btnHelp");
    TapObj("HelpPop/btnTips");
    const std::string text = "HelpPop/bg/introductionPanelGo/PartOne/PartOnetext";
    const float top = Pos(text).y;
    app().Drag(0, 0, 0, 200);
    app().RunSeconds(2);
    // Momentum carries it on; its bottom edge stops at the panel's.
    EXPECT_GE(Pos(text).y, top + 200);
    EXPECT_LE(Pos(text).y, top + 2018 - 288 + 1);
    app().Drag(0, 150, 0, -150);
    app().Drag(0, 150, 0, -150);
    app().Drag(0, 150, 0, -150);
    app().RunSeconds(3);
    EXPECT_NEAR(Pos(text).y, top, 1) << "pulled past its top, the picture springs back";
}

// The marker beside the rules shows how far they have been read: at the top of its track
// at the start, at the bottom once the picture's end is in view, back at the top after.
TEST_F(ScreenTest, TheRulesScrollMarkerFollowsThePicture) {
    Open();
    TapObj("HomePage/bg/btnHelp");
    TapObj("HelpPop/btnTips");
    const std::string thumb = "HelpPop/bg/introductionEdge/scrollThumb";
    const std::string track = "HelpPop/bg/introductionEdge/scrollTrack";
    ASSERT_TRUE(Shown(thumb));
    auto ends = [&](const std::string& path) {
        const auto* w = app().Get<engine::SpriteWidget>(path);
        const float y = Pos(path).y;
        return std::pair{y + w->height() / 2, y - w->height() / 2};
    };
    EXPECT_NEAR(ends(thumb).first, ends(track).first, 0.5);
    for (int i = 0; i < 12; ++i)
        app().Drag(0, -50, 0, 180);
    app().RunSeconds(3);
    EXPECT_NEAR(ends(thumb).second, ends(track).second, 0.5) << "at the end of the rules";
    EXPECT_LT(ends(thumb).first, ends(track).first - 100);
    for (int i = 0; i < 12; ++i)
        app().Drag(0, 180, 0, -50);
    app().RunSeconds(3);
    EXPECT_NEAR(ends(thumb).first, ends(track).first, 0.5);
}

}  // namespace

// The rules picture is 1520 x 4036 pixels, 24.5 MB decoded: the help holds only the bands in
// view and next to them, also while it scrolls all the way down, and lets all of it go when
// it closes.
TEST_F(StartupTest, TheRulesPictureHoldsOnlyWhatIsInViewAndGoesWithTheHelp) {
    Launch(MakeTempDir());
    engine::Headless& screen = app().backend();
    screen.DrawEveryFrame(true);
    app().RunFrames(2);
    engine::SdlRenderer& r = screen.Draw().renderer();
    const engine::SpriteAsset* rules = Res::SpriteGet("HelpScreen", "help Content");
    ASSERT_NE(rules, nullptr);
    ASSERT_EQ(rules->tiles.size(), 16u) << "the rules picture is kept in bands";
    EXPECT_LE(r.BandsHeld(rules), 4u) << "the top of the picture only";
    const std::size_t atFirst = r.heldBytes();

    engine::GameObject* part = app().Find("HelpPop/bg/introductionPanelGo/PartOne");
    ASSERT_NE(part, nullptr);
    std::size_t bands = 0, bytes = 0;
    for (int step = 0; step < 45; ++step) {
        part->localPosition.y += 40;
        app().RunFrames(1);
        bands = std::max(bands, r.BandsHeld(rules));
        bytes = std::max(bytes, r.heldBytes());
    }
    EXPECT_LE(bands, 5u) << "bands out of view are let go while scrolling";
    EXPECT_LT(bytes, atFirst + (4u << 20)) << "what is held does not grow with what was seen";

    TapObj("HelpPop/bg/btnMenu");
    app().RunFrames(2);
    EXPECT_EQ(app().Find("HelpPop"), nullptr);
    EXPECT_FALSE(r.Holds(rules)) << "the help's pictures go with it";
    EXPECT_FALSE(r.Holds(Res::SpriteGet("HelpScreen", "help_bg")));
    EXPECT_TRUE(r.Holds(Res::SpriteGet("MenuScreen", "bg_homepage")));
    screen.DrawEveryFrame(false);
}

// The first frame of a first launch (the help) and of a later one (the home page) at
// 1280x720, a window's first size, draws its pictures from copies scaled ahead
// (tools/packed_textures.txt): none of them is decoded at its own size and then scaled when
// the game starts, which would hold both sizes in memory.
TEST_F(StartupTest, TheFirstFramesAt1280x720DrawTheirPicturesScaledAhead) {
    const std::string dir = MakeTempDir();
    for (const char* launch : {"first", "later"}) {
        app_.reset();
        HeadlessApp::Options o;
        o.dataDir = dir;
        app_ = std::make_unique<HeadlessApp>(o);
        app().backend().DrawEveryFrame(true);
        app().RunFrames(1);
        std::set<std::string> missing;
        int ahead = 0;
        for (const auto& made : app().backend().canvas()->renderer().copiesMade()) {
            ahead += made.ahead;
            const std::filesystem::path p = made.sprite->path;
            // A sprite of a few pixels costs nothing to decode and scale.
            const bool tiny = made.sprite->boxW * made.sprite->boxH <= 32 * 32;
            if (!made.ahead && !tiny)
                missing.insert("scaled " + p.parent_path().filename().string() + "/" +
                               made.sprite->name + " " + std::to_string(made.width) + "x" +
                               std::to_string(made.height) +
                               (made.band >= 0 ? " band " + std::to_string(made.band) : ""));
        }
        std::string lines;
        for (const std::string& m : missing)
            lines += "\n" + m;
        EXPECT_TRUE(missing.empty())
            << launch
            << " launch: add to tools/packed_textures.txt, then run tools/pack_textures:" << lines;
        EXPECT_GE(ahead, 1) << launch;
        app().backend().DrawEveryFrame(false);
        app().RunSeconds(0.2);
        app().Quit();
    }
}
