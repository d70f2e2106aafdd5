// Every page and pop-up on screens from 4:3 to 21:9, read from the automation dump: every
// visible widget lies on the screen, and on the table the round buttons, the counters, the
// stock, the foundation and the first column's cards keep clear of each other.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/Dump.h"
#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayOptions.h"
#include "data/PlayerData.h"
#include "screens/GameOverPop.h"
#include "screens/HelpPop.h"
#include "screens/HomePage.h"
#include "screens/NewGamePop.h"
#include "screens/OptionsPop.h"
#include "screens/PausePop.h"
#include "screens/PromptOnlyKingCanMovePop.h"
#include "screens/ReStartPop.h"
#include "screens/ScreenFixture.h"
#include "screens/WinPop.h"
#include "table/GameConfig.h"

using nlohmann::json;

namespace {

struct Shape {
    int width, height;
    // Only the touch-area check depends on this; the on-screen check uses the ratio of height to
    // width.
    float dpi = 160;  // a phone of 2400x1080 is a 400 dpi one
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Shape's namespace; a
// failing parameter is then printed as its size and not as raw bytes.
void PrintTo(const Shape& s, std::ostream* out) {
    *out << s.width << "x" << s.height << " at " << s.dpi << " dpi";
}

// Edges are left, bottom, right, top, the order of the dump's rectangles, with y growing upwards.
// Two boxes can be compared only when both are in the same units: "rect" boxes are in layout
// units, "hit" boxes in pixels.
struct Box {
    std::string name;
    std::string group;  // boxes of one group may overlap (the cards of one pile)
    float l, b, r, t;
};

Box BoxOf(const std::string& name, const std::string& group, const json& rect) {
    return {name, group, rect[0], rect[1], rect[2], rect[3]};
}

// The comparisons are strict, so boxes that merely touch are clear of each other: one from 0 to 10
// and one from 10 to 20 do not overlap.
bool Overlap(const Box& a, const Box& b) {
    return a.l < b.r && b.l < a.r && a.b < b.t && b.b < a.t;
}

std::string Root(const std::string& path) {
    // "HomePage/bg/logo" gives "HomePage". Without a slash, find returns npos and substr keeps the
    // whole path.
    return path.substr(0, path.find('/'));
}

// Runs each test once per Shape. WithParamInterface only adds GetParam; the GoogleTest fixture
// base already comes in through ScreenTest. A test opens a page or pop-up, lets its animation run
// out, then takes one dump through CheckOnScreen and hands that same dump to CheckClear or
// CheckTableClear, so that all the checks judge the same frame.
class ScreenShapeTest : public ScreenTest, public ::testing::WithParamInterface<Shape> {
  protected:
    void Open(bool notFirstGame = true) {
        Launch launch;
        launch.width = GetParam().width;
        launch.height = GetParam().height;
        launch.dpi = GetParam().dpi;
        launch.notFirstGame = notFirstGame;
        ScreenTest::Open(launch);
        // Set after the launch, on the instance the running game uses. The figures have several
        // digits, so a label that shows them is measured with long text.
        PlayerData& stats = PlayerData::Instance();
        stats.OnePairPlayCounts = 1234;
        stats.OnePairWonCounts = 987;
        stats.OnePairHighScore = 12345;
        stats.OnePairBestTime = 6000;
        stats.OnePairWinningStreak = 321;
    }

    std::string Where(const std::string& screen) const {
        return screen + " at " + std::to_string(GetParam().width) + "x" +
               std::to_string(GetParam().height);
    }

    // Every visible widget of the current page and the open pop-ups lies on the screen; of a
    // widget in a scrolling panel smaller than the screen, only what shows through counts.
    json CheckOnScreen(const std::string& screen) {
        const json dump = json::parse(BuildDump(app().engine()));
        // The layout is 800 units wide on every shape, centred on 0, and its height follows the
        // ratio: 1024x768 gives 400 * 768 / 1024 = 300 units up and down, 2400x1080 gives 180. The
        // extra 0.5 absorbs rounding.
        const float halfW = 400.5f;
        const float halfH = 400.f * GetParam().height / GetParam().width + 0.5f;
        // Path roots are the names of the page and the pop-ups, so this set picks out their
        // widgets. With a null page the entry is an empty string, and the pop-ups alone are
        // matched.
        std::set<std::string> roots{dump["page"].is_string() ? dump["page"].get<std::string>()
                                                             : std::string()};
        for (const auto& p : dump["pops"])
            roots.insert(p.get<std::string>());
        int checked = 0;
        for (const auto& o : dump["objects"]) {
            const std::string path = o["path"];
            if (!roots.count(Root(path))) continue;
            if (o["alpha"].get<float>() < 0.02f) continue;
            // An object with neither a sprite nor any text draws nothing itself, so its rectangle
            // may lie anywhere.
            if (o["sprite"].is_null() && (o["text"].is_null() || o["text"] == "")) continue;
            json rect = o["rect"];
            if (o["clip"].is_array()) {
                const auto& c = o["clip"];
                // A clip counts as a window only when it is over a unit narrower or lower than the
                // screen: at 800 units wide the limit is 2 * 400.5 - 2 = 799. A clip as large as
                // the screen must not cut the rectangle, or a widget leaving the screen would be
                // trimmed to fit and pass.
                const bool window = c[2].get<float>() - c[0].get<float>() < 2 * halfW - 2 ||
                                    c[3].get<float>() - c[1].get<float>() < 2 * halfH - 2;
                if (window) {
                    // Only what shows through the window counts.
                    rect = json::array({std::max(rect[0].get<float>(), c[0].get<float>()),
                                        std::max(rect[1].get<float>(), c[1].get<float>()),
                                        std::min(rect[2].get<float>(), c[2].get<float>()),
                                        std::min(rect[3].get<float>(), c[3].get<float>())});
                    // An empty intersection means that the widget is scrolled wholly out of its
                    // window, so it is not counted as checked either.
                    if (rect[0] >= rect[2] || rect[1] >= rect[3]) continue;
                }
            }
            ++checked;
            // The title's art runs 8 units past the top edge by design.
            const float bleed = path == "HomePage/bg/titlebg" ? 8 : 0;
            EXPECT_TRUE(rect[0] >= -halfW && rect[2] <= halfW && rect[1] >= -halfH &&
                        rect[3] <= halfH + bleed)
                << path << " " << rect.dump() << " leaves the screen: " << Where(screen);
        }
        // Without this, a screen that failed to open, or a renamed root, would pass with nothing
        // looked at.
        EXPECT_GT(checked, 0) << Where(screen);
        CheckTouchAreas(dump, roots, screen);
        return dump;
    }

    // Every touch area of the screen takes a finger: 48 dp each way at least (it may reach
    // beyond its art), and no two buttons' areas of one page or pop-up overlap (the cards of
    // the table and the full-screen surfaces aside).
    void CheckTouchAreas(const json& dump, const std::set<std::string>& roots,
                         const std::string& screen) {
        // A dp is a pixel at 160 dpi, so 48 dp are 48 pixels there and 120 at 400 dpi. The half
        // pixel taken off gives limits of 47.5 and 119.5.
        const float least = 48 * GetParam().dpi / 160 - 0.5f;
        std::vector<Box> buttons;
        for (const auto& o : dump["objects"]) {
            const std::string path = o["path"];
            if (!roots.count(Root(path)) || !o.contains("hit")) continue;
            const json& h = o["hit"];
            const float w = h[2].get<float>() - h[0].get<float>();
            const float t = h[3].get<float>() - h[1].get<float>();
            EXPECT_TRUE(w >= least && t >= least) << path << " takes touches over " << w << "x" << t
                                                  << " px, under 48 dp: " << Where(screen);
            const bool card = path.find("/CardBg") != std::string::npos ||
                              path.find("/CardBack") != std::string::npos;
            // Cards and areas at least half the screen wide, 1200 pixels on a 2400 one, are left
            // out of the overlap test only; their size has been checked above.
            if (!card && w < GetParam().width / 2.f)
                buttons.push_back({path, Root(path), h[0], h[1], h[2], h[3]});
        }
        // A pop-up's areas over the page's are its own.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t k = i + 1; k < buttons.size(); ++k)
                EXPECT_FALSE(buttons[i].group == buttons[k].group &&
                             Overlap(buttons[i], buttons[k]))
                    << buttons[i].name << " and " << buttons[k].name
                    << " share touches: " << Where(screen);
    }

    // The widgets at `paths` (those shown) keep clear of each other.
    void CheckClear(const json& dump, const std::vector<std::string>& paths,
                    const std::string& screen) {
        // Each path is its own group here, and groups are not compared, so every pair of boxes
        // must be clear.
        std::vector<Box> boxes;
        for (const auto& o : dump["objects"])
            for (const std::string& p : paths)
                if (o["path"] == p) boxes.push_back(BoxOf(p, p, o["rect"]));
        // One of the paths may be absent from the dump, such as a button that is hidden in this
        // state; two missing fail. The list must not be empty, because size() - 1 would wrap round
        // to a huge number.
        EXPECT_GE(boxes.size(), paths.size() - 1) << Where(screen);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t k = i + 1; k < boxes.size(); ++k)
                EXPECT_FALSE(Overlap(boxes[i], boxes[k]))
                    << boxes[i].name << " and " << boxes[k].name << ": " << Where(screen);
    }

    // The table's top row and first column, from the dump.
    void CheckTableClear(const json& dump, const std::string& screen) {
        std::vector<Box> boxes;
        const std::string bar = "GamePage/BackContainer/bg/";
        const std::string layer = "GamePage/gameContainer/gameContainerGo/";
        for (const auto& o : dump["objects"]) {
            const std::string path = o["path"];
            for (const char* name :
                 {"btnPopStep/_buttonGo", "btnHint/_buttonGo", "btnPause/_buttonGo", "stepIcon",
                  "stepCountsNumber", "scoreIcon", "scoreValueNumber", "clockIcon",
                  "clockValueNumber", "highScoreIcon", "highScoreValueNumber"})
                if (path == bar + name) boxes.push_back(BoxOf(name, name, o["rect"]));
            if (path == layer + "btnResetBackCards/_buttonGo")
                boxes.push_back(BoxOf("stock place", "stock", o["rect"]));
            if (path == layer + "cardCollectionFirst")
                boxes.push_back(BoxOf("foundation place", "foundation", o["rect"]));
            if (path == layer + "carddealPosition_0/_buttonGo")
                boxes.push_back(BoxOf("column 0 place", "column 0", o["rect"]));
        }
        // Eleven widgets of the bar and the three places of stock, foundation and first column.
        // The count is exact, so a renamed or hidden one fails here and does not drop out of the
        // comparison unnoticed.
        ASSERT_EQ(boxes.size(), 14u) << Where(screen);
        // Half the size of a card at scale 1; the dump gives a card's centre, so its box reaches
        // this far each way, times the card's own scale.
        const float hw = GameConfig::CardCommonScale.x * 80 / 2;
        const float hh = GameConfig::CardCommonScale.y * GameConfig::CardHeight / 2;
        // At the size each card is drawn at: a long column's may be smaller.
        auto cards = [&](const json& list, const std::string& group) {
            for (const auto& c : list) {
                // A card at x = 100 with a scale of 0.5 spans 100 - hw / 2 to 100 + hw / 2; one
                // without a "scale" entry is taken at full size.
                const float x = c["x"], y = c["y"];
                const float k = c.contains("scale") ? c["scale"].get<float>() : 1.f;
                boxes.push_back(
                    {group + " card", group, x - hw * k, y - hh * k, x + hw * k, y + hh * k});
            }
        };
        const json& game = dump["game"];
        cards(game["stock"], "stock");
        cards(game["foundation"], "foundation");
        cards(game["columns"][0], "column 0");
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t k = i + 1; k < boxes.size(); ++k) {
                // Cards share the group of the place they lie on, so a pile may cover its own
                // place and its own cards, but not those of another pile, nor a button or counter.
                if (boxes[i].group == boxes[k].group) continue;
                EXPECT_FALSE(Overlap(boxes[i], boxes[k]))
                    << boxes[i].name << " and " << boxes[k].name << ": " << Where(screen);
            }
    }

    void Table(const std::string& screen) {
        // The cards must have come to rest, since the dump holds their positions at this moment.
        // CheckOnScreen runs first and passes its dump on, so both checks see one frame.
        app().RunSeconds(0.5);
        CheckTableClear(CheckOnScreen(screen), screen);
    }

    // A pop-up opened over the current screen, checked, and closed with the back key.
    void PopUp(const std::string& screen, const std::function<void()>& open) {
        // The waits let the opening and closing animations end; a dump taken too early would
        // measure a pop-up on its way. `open` must leave the pop-up where a single back key closes
        // it, or it stays up under the next one.
        open();
        app().RunSeconds(0.6);
        CheckOnScreen(screen);
        BackAndSettle();
        app().RunSeconds(0.4);
    }
};

}  // namespace

TEST_P(ScreenShapeTest, TheFirstLaunchHelpFits) {
    HeadlessApp::Options o;
    o.width = GetParam().width;
    o.height = GetParam().height;
    o.dpi = GetParam().dpi;
    // Built straight from the options, because Open launches as a second start by default and the
    // help would not come up by itself. The statistics Open fills in are not set here.
    app_ = std::make_unique<HeadlessApp>(o);
    app().RunSeconds(1);
    ASSERT_EQ(Pops(), std::vector<std::string>{"HelpPop"});
    CheckOnScreen("first-launch help");
}

TEST_P(ScreenShapeTest, TheHomePageAndItsPopUpsFit) {
    Open();
    for (bool canContinue : {false, true}) {
        GameData::Instance().IsContinue = canContinue;
        // Shown again after IsContinue changes, so that the page is laid out for the new value
        // before it is measured.
        HomePage::Instance()->Show(true);
        app().RunSeconds(0.5);
        const std::string screen = canContinue ? "home with continue" : "home";
        const std::string bg = "HomePage/bg/";
        std::vector<std::string> parts{bg + "titlebg", bg + "logo"};
        for (const char* b : {"btnRateUs", "btnHelp", "btnMoreGame", "btnSetting", "btnMoregame",
                              "btnNewGame", "btnContinue"})
            parts.push_back(bg + b + "/_buttonGo");
        // Nine parts are listed, and CheckClear accepts eight, which leaves room for the continue
        // button when there is no game to continue.
        CheckClear(CheckOnScreen(screen), parts, screen);
    }
    HomePage* home = HomePage::Instance();
    struct Entry {
        const char* name;
        std::function<void()> open;
    };
    // The handlers are called directly, so a pop-up is opened even if its button could not be
    // tapped on this shape; the buttons themselves are covered by the checks above.
    const Entry pops[] = {
        {"variant choice", [home] { home->OnNewGameRelease(nullptr); }},
        {"reset", [home] { home->OnResetRelease(nullptr); }},
        {"rate", [home] { home->OnRateUsRelease(nullptr); }},
        {"more games", [home] { home->OnMoregameRelease(nullptr); }},
        {"help tip", [home] { home->OnHelpRelease(nullptr); }},
        {"help rules",
         [home] {
             // The help has to be open first: the second call turns the page of the pop-up that
             // the first one brought up.
             home->OnHelpRelease(nullptr);
             HelpPop::Instance()->OnTipsRelease();
         }},
        {"settings", [home] { home->OnSettingRelease(nullptr); }},
        {"quit", [this] { app().Back(); }},
        {"replay the saved game", [] { ReStartPop::Instance()->Show(true); }},
    };
    for (const Entry& e : pops) {
        PopUp(e.name, e.open);
        // Brings the home page back to its normal state, so that no entry depends on what the one
        // before it left behind.
        HomePage::Instance()->Show(true);
        app().RunSeconds(0.2);
    }

    // The settings with the way to the options, and the options themselves: every control
    // clear of the others.
    home->OnSettingRelease(nullptr);
    app().RunSeconds(0.6);
    std::vector<std::string> settings;
    for (const char* w :
         {"musicbg", "cardbackbg", "btnMusic/_buttonGo", "btnSound/_buttonGo",
          "firstCardBack/_buttonGo", "btnRightGo/_buttonGo", "btnOptions/_buttonGo"})
        settings.push_back(std::string("SettingPop/bg/") + w);
    CheckClear(CheckOnScreen("settings"), settings, "settings");
    // Opened on top of the settings, which stay in the list of pop-ups. CheckOnScreen therefore
    // covers both, while touch areas are compared only within each pop-up.
    OptionsPop::Instance()->Show(true);
    app().RunSeconds(0.6);
    std::vector<std::string> options;
    for (const char* w :
         {"optionsTitle", "caption_fourcolour", "caption_largeprint", "caption_lefthanded",
          "caption_speed", "caption_onetap", "btnFourColour/_buttonGo", "btnLargePrint/_buttonGo",
          "btnLeftHanded/_buttonGo", "btnOneTap/_buttonGo", "btn_speed_normal/_buttonGo",
          "btn_speed_fast/_buttonGo", "btn_speed_reduced/_buttonGo", "btnBack/_buttonGo",
          "preview/card3/front"})
        options.push_back(std::string("OptionsPop/bg/") + w);
    CheckClear(CheckOnScreen("options"), options, "options");
    BackAndSettle();
    // One back key closes the options alone and returns to the settings beneath.
    EXPECT_EQ(Pops(), std::vector<std::string>{"SettingPop"});
}

TEST_P(ScreenShapeTest, TheTableItsPopUpsAndTheWinPageFit) {
    // Launched as a first game, so the table opens with its tip and the deal follows once the tip
    // is dismissed; the five seconds below wait that deal out.
    Open(false);
    GameData::Instance().playMode = 1;
    GameData::Instance().IsContinue = false;
    HomePage::Instance()->gameObject()->SetActive(false);
    GamePage::Instance()->Show(true);
    app().RunSeconds(0.5);
    CheckOnScreen("first-game tip");
    page()->OnBtnTipRelease(nullptr);
    app().RunSeconds(5);
    Table("the opening deal");

    // Ten columns, then the stock, then the number of finished runs. Lower-case cards lie face
    // down: the first column has five of them and fifteen face up, and the stock holds ten cards,
    // one for each column.
    Arrange({"s5 s6 s7 s8 s9 D2 C9 H4 S8 D7 C6 HK HQ SJ S10 S9 S8 S7 S6 S5", "H3", "C4", "", "D2",
             "S2", "H8", "C2", "D9", "SQ"},
            "s2 s3 s4 s5 s6 s7 s8 s9 s10 sJ", 7);
    Table("a 20-card first column and seven runs done");

    struct Entry {
        const char* name;
        std::function<void()> open;
    };
    const Entry pops[] = {
        {"pause", [this] { page()->OnPauseRelease(nullptr); }},
        {"new game", [] { NewGamePop::Instance()->Show(true); }},
        {"only kings", [] { PromptOnlyKingCanMovePop::Instance()->Show(true); }},
        {"game over", [] { GameOverPop::Instance()->Show(true); }},
    };
    for (const Entry& e : pops) {
        PopUp(e.name, e.open);
        // page() is tested for null first; with a table there, it is made active again before the
        // next pop-up opens over it.
        if (page()) page()->SetActive();
        app().RunSeconds(0.2);
    }

    // Values with many characters, set before Show so that the win page is laid out with them: a
    // five-digit score and a time with two-digit hours. IsRated keeps the rating offer away, so
    // the page is measured uncovered.
    GameData::Instance().score = 12345;
    GameData::Instance().playTimeShow = "10:06:52";
    CommonSetting::Instance().IsRated = true;
    WinPop::Instance()->Show(true);
    app().RunSeconds(0.5);
    std::vector<std::string> parts;
    for (const char* w : {"winbg", "scorebg", "timebg", "Score", "totalTime", "winGirlEle/FrameGo",
                          "newRecordSprite", "btnNewGame/_buttonGo", "btnMenu/_buttonGo"})
        parts.push_back(std::string("WinPop/bg/") + w);
    CheckClear(CheckOnScreen("win"), parts, "win");
    // The second win is set up to bring the rating offer: not yet rated, with a win count of 2.
    // Both must be in place before Show, and a new game is dealt in between so that the page opens
    // afresh.
    CommonSetting::Instance().IsRated = false;
    CommonSetting::Instance().WinCount = 2;
    WinPop::Instance()->OnNewGameRelease(nullptr);
    app().RunSeconds(5);
    WinPop::Instance()->Show(true);
    app().RunSeconds(0.5);
    ASSERT_EQ(Pops(), std::vector<std::string>{"RatePop"});
    CheckOnScreen("win with the rating offer");
}

// Left-handed, the stock, the foundation and the round buttons lie mirrored, the counters
// between them: nothing overlaps on any shape, with seven runs done and a long first column.
TEST_P(ScreenShapeTest, TheLeftHandedTableFits) {
    Open();
    // Set before the game page is shown, so the opening deal is already laid out mirrored. This
    // launch is not a first game, so no tip has to be dismissed before the deal.
    PlayOptions::Instance().LeftHanded = true;
    GameData::Instance().playMode = 2;
    GameData::Instance().IsContinue = false;
    HomePage::Instance()->gameObject()->SetActive(false);
    GamePage::Instance()->Show(true);
    app().RunSeconds(5);
    Table("the left-handed opening deal");
    // The same columns as in the right-handed test, but with twenty cards in the stock, so that
    // its pile is longer.
    Arrange({"s5 s6 s7 s8 s9 D2 C9 H4 S8 D7 C6 HK HQ SJ S10 S9 S8 S7 S6 S5", "H3", "C4", "", "D2",
             "S2", "H8", "C2", "D9", "SQ"},
            "s2 s3 s4 s5 s6 s7 s8 s9 s10 sJ s2 s3 s4 s5 s6 s7 s8 s9 s10 sJ", 7);
    // Does the work of Table by hand, because the dump is needed again below for the positions of
    // the cards.
    const json dump = CheckOnScreen("left-handed, a 20-card first column and seven runs done");
    CheckTableClear(dump, "left-handed");
    // Mirrored: what lay at x lies at -x.
    const GamePage& p = *page();
    EXPECT_FLOAT_EQ(p.thirdEndPos.x, -GamePage::StockX);
    EXPECT_FLOAT_EQ(p.fourthEndPos.x, -GamePage::FoundationX);
    // The screen reaches from -400 to 400 units, so beyond 200 means in the rightmost quarter.
    for (const char* b : {"btnPopStep", "btnHint", "btnPause"})
        EXPECT_GT(Pos(std::string("GamePage/BackContainer/bg/") + b).x, 200)
            << b << ": " << Where("");
    // The finished runs may lie at the mirrored place or to the left of it, with one unit of
    // slack; the stock's cards, below, at their mirrored place or to the right. A pile spreading
    // the wrong way fails even if it overlaps nothing.
    for (const auto& card : dump["game"]["foundation"])
        EXPECT_LT(card["x"].get<float>(), -GamePage::FoundationX + 1) << Where("");
    for (const auto& card : dump["game"]["stock"])
        EXPECT_GE(card["x"].get<float>(), -GamePage::StockX) << Where("");
}

// Five shapes, each run through the three tests above. Only the 2400x1080 one sets a density; the
// others keep 160 dpi.
INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapeTest,
                         ::testing::Values(Shape{1024, 768}, Shape{1280, 720}, Shape{1600, 720},
                                           Shape{2400, 1080, 400}, Shape{2560, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& param) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence "1024x768", and they must be unique: the density is
                             // not part of the name, so two shapes of one size would clash.
                             return std::to_string(param.param.width) + "x" +
                                    std::to_string(param.param.height);
                         });
