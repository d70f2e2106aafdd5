// A still screen is stepped only when something on it is due, each step as long as the wait
// before it (as a player's window sleeps), and keeps the same time as one stepped every frame:
// the table's clock shows the same seconds, the background sounds come at the same moments
// and the home page's buttons wiggle as often. Every Update that acts as time passes says
// when (Component::SecondsUntilUpdateDue), or a sleeping window would miss it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "engine/backend/sdl/WindowLoop.h"
#include "engine/ui/Widget.h"
#include "rules/WinnableDeals.h"
#include "screens/HomePage.h"
#include "support/HeadlessApp.h"
#include "table/GamePage.h"

namespace {

constexpr double kFrame = 1 / 60.0;

struct Still {
    std::unique_ptr<HeadlessApp> app;
    int steps = 0, wiggles = 0;
    bool turned = false;
    explicit Still(bool table) {
        app = LaunchGame({});
        if (table) {
            // As the home page's new-game button leaves it: switched off under the table.
            HomePage::Instance()->gameObject()->SetActive(false);
            GameData::Instance().playMode = 1;
            GameData::Instance().IsContinue = false;
            GamePage::Instance()->Show(true);
            app->RunSeconds(5);
        } else {
            HomePage::Instance()->Show(true);
            app->RunFrames(2);
        }
        app->ClearSounds();
    }
    // The home page's first wiggling button, turned or not.
    void Watch() {
        const engine::GameObject* b = app->Find("HomePage/bg/btnRateUs");
        const bool now = b && b->localEulerAngles.z != 0;
        if (now && !turned) ++wiggles;
        turned = now;
    }
    void EveryFrame(double seconds) {
        for (long i = std::lround(seconds / kFrame); i > 0; --i) {
            app->Frame();
            ++steps;
            Watch();
        }
    }
    // As the window loop: a frame while anything moves, else a sleep until the next thing
    // is due (at most the idle tick), the step after it covering all of it.
    void WhenDue(double seconds) {
        for (double t = 0; t + 1e-9 < seconds;) {
            t += app->StepWhenDue(seconds - t);
            ++steps;
            Watch();
        }
    }
};

std::string Clock() {
    GamePage* p = GamePage::Existing();
    return p && p->clockValueNumber ? p->clockValueNumber->text() : "";
}

// One game at a time (the game's records and pages are the app's singletons): what a player
// would see and hear after `seconds` of it left alone.
struct Seen {
    std::string clock;
    std::vector<std::string> sounds;
    int steps = 0, wiggles = 0;
};
Seen LeftAlone(bool table, bool everyFrame, double seconds) {
    Still s(table);
    if (everyFrame)
        s.EveryFrame(seconds);
    else
        s.WhenDue(seconds);
    return {Clock(), s.app->Sounds(), s.steps, s.wiggles};
}

}  // namespace

TEST(StillScreens, ATableSteppedWhenDueKeepsTheClockAndTheSoundsOfOneSteppedEveryFrame) {
    const Seen frames = LeftAlone(true, true, 25.5), due = LeftAlone(true, false, 25.5);
    EXPECT_EQ(due.clock, frames.clock);
    EXPECT_EQ(due.sounds, frames.sounds) << "the background sounds every 10 s";
    EXPECT_GE(frames.sounds.size(), 2u);
    // A frame each second for the clock, and the sounds' timer.
    EXPECT_LT(due.steps, 60) << "against " << frames.steps << " frames";
}

TEST(StillScreens, TheClockTicksAtEveryWholeSecondOfASleepingTable) {
    Still due(true);
    engine::Engine& e = due.app->engine();
    for (int s = 0; s < 5; ++s) {
        const std::string before = Clock();
        const double wait = std::max(kFrame, e.SecondsUntilDue(engine::kIdleTick));
        ASSERT_LE(wait, 1.0 + 1e-6);
        e.Step(wait, engine::LongestStepAfter(wait, kFrame));
        EXPECT_NE(Clock(), before) << "second " << s << ": the step it slept for shows the next";
    }
}

TEST(StillScreens, TheHomePageSleepsBetweenWigglesAndStillWigglesAsOften) {
    const Seen frames = LeftAlone(false, true, 30), due = LeftAlone(false, false, 30);
    EXPECT_GE(frames.wiggles, 4);
    EXPECT_EQ(due.wiggles, frames.wiggles);
    EXPECT_EQ(due.sounds, frames.sounds);
    // Frames while a button turns, a sleep between.
    EXPECT_LT(due.steps, frames.steps / 2);
}

TEST(StillScreens, TheHomePageProvesWinnableDealsAsFastWhenSteppedOnlyWhenDue) {
    // The proving runs in the frames' slices here, as in the browser build.
    auto proved = [](bool everyFrame) {
        Still s(false);
        CommonSetting::Instance().WinnableDeal = true;
        everyFrame ? s.EveryFrame(2) : s.WhenDue(2);
        std::size_t n = 0;
        for (int mode = 1; mode <= 3; ++mode)
            n += WinnableDeals::Instance().ReadyCount(mode);
        return n;
    };
    const std::size_t frames = proved(true);
    EXPECT_GE(frames, 1u);
    EXPECT_EQ(proved(false), frames) << "a still home page must not stall the proofs";
}

TEST(StillScreens, EveryUpdateThatActsByItselfSaysWhen) {
    // A component's Update declared in a header comes with its due time beside it.
    const std::filesystem::path src =
        std::filesystem::path(FENNICK_ASSETS_DIR).parent_path() / "src";
    int checked = 0;
    for (const auto& f : std::filesystem::recursive_directory_iterator(src)) {
        if (f.path().extension() != ".h") continue;
        std::ifstream in(f.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        if (s.find("void Update() override") == std::string::npos) continue;
        ++checked;
        EXPECT_NE(s.find("SecondsUntilUpdateDue() const override"), std::string::npos)
            << f.path().string() << " updates without saying when it is next due";
    }
    EXPECT_GT(checked, 20);
}
