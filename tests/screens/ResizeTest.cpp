// A window that changes shape while the app runs: every screen lays itself out for the new
// shape as a fresh start at that size would, and a running game keeps its board. Read from
// the automation dump, headless (the real window is tested in tests/e2e).
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "app/Dump.h"
#include "data/GameData.h"
#include "screens/PausePop.h"
#include "screens/ScreenFixture.h"
#include "shell/GameRoot.h"

using nlohmann::json;

namespace {

struct Size {
    int width, height;
};

struct Change {
    Size from, to;
};

std::string Name(const Size& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height);
}

void PrintTo(const Change& c, std::ostream* out) {
    *out << Name(c.from) << " to " << Name(c.to);
}

class ResizeTest : public ScreenTest, public ::testing::WithParamInterface<Change> {
  protected:
    void OpenAt(const Size& size, const std::string& dataDir = "") {
        Launch launch;
        launch.width = size.width;
        launch.height = size.height;
        launch.dataDir = dataDir;
        Open(launch);
    }

    void Resize(const Size& size) {
        app().engine().SetScreenSize(size.width, size.height);
        app().RunFrames(2);
    }

    // What is drawn of the widgets under `root` (their places, sizes, pictures and texts),
    // and every card's place and drawn size.
    std::vector<std::string> Picture(const std::string& root) {
        const json dump = json::parse(BuildDump(app().engine()));
        std::vector<std::string> out;
        char buf[160];
        for (const auto& o : dump["objects"]) {
            const std::string path = o["path"];
            if (path.rfind(root + "/", 0) != 0) continue;
            const json& r = o["rect"];
            std::snprintf(buf, sizeof buf, " %.2f %.2f %.2f %.2f a%.2f", r[0].get<double>(),
                          r[1].get<double>(), r[2].get<double>(), r[3].get<double>(),
                          o["alpha"].get<double>());
            out.push_back(path + " " + o["sprite"].dump() + " " + o["text"].dump() + buf);
        }
        const json& game = dump["game"];
        if (!game.is_null())
            for (const char* list : {"stock", "foundation", "selection"})
                for (const auto& c : game[list]) {
                    std::snprintf(buf, sizeof buf, " %.2f %.2f %.3f", c["x"].get<double>(),
                                  c["y"].get<double>(), c["scale"].get<double>());
                    out.push_back(std::string(list) + buf);
                }
        if (!game.is_null())
            for (const auto& column : game["columns"])
                for (const auto& c : column) {
                    std::snprintf(buf, sizeof buf, "column %.2f %.2f %.3f", c["x"].get<double>(),
                                  c["y"].get<double>(), c["scale"].get<double>());
                    out.push_back(buf);
                }
        // The cards' objects come in the order they were made, which a continued game does
        // not keep.
        std::sort(out.begin(), out.end());
        return out;
    }

    // Each line of one picture missing from the other.
    static std::string Differences(const std::vector<std::string>& a,
                                   const std::vector<std::string>& b) {
        std::vector<std::string> onlyA, onlyB;
        std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(onlyA));
        std::set_difference(b.begin(), b.end(), a.begin(), a.end(), std::back_inserter(onlyB));
        std::string out;
        for (std::size_t i = 0; i < onlyA.size() && i < 12; ++i)
            out += "\n  - " + onlyA[i];
        for (std::size_t i = 0; i < onlyB.size() && i < 12; ++i)
            out += "\n  + " + onlyB[i];
        return out;
    }
};

}  // namespace

TEST_P(ResizeTest, TheHomePageIsLaidOutAsAFreshStartAtTheNewSize) {
    OpenAt(GetParam().to);
    app().RunSeconds(0.5);
    const auto fresh = Picture("HomePage");
    OpenAt(GetParam().from);
    app().RunSeconds(0.5);
    Resize(GetParam().to);
    app().RunSeconds(0.5);
    const auto resized = Picture("HomePage");
    EXPECT_TRUE(resized == fresh) << Name(GetParam().from) << " made " << Name(GetParam().to)
                                  << Differences(resized, fresh);
}

// Mid-drag, a resize takes the table from under the finger: the run goes home, and the
// table is the one a fresh start continuing this game at the new size shows.
TEST_P(ResizeTest, ARunningGameIsLaidOutAsAFreshStartContinuingItAtTheNewSize) {
    const std::string dir = MakeTempDir();
    OpenAt(GetParam().from, dir);
    if (engine::GameObject* home = app().Find("HomePage")) home->SetActive(false);
    ArrangeLateGame();
    const PokerCard* head = Col(0)[14];
    ASSERT_EQ(CardText(head), "S9");
    app().Press(head->CurentPosition().x, head->CurentPosition().y + 5);
    app().Move(head->CurentPosition().x + 30, head->CurentPosition().y - 40);
    app().Move(head->CurentPosition().x + 60, head->CurentPosition().y - 80);
    ASSERT_FALSE(page()->SelectedCardsList.empty());
    Resize(GetParam().to);
    EXPECT_TRUE(page()->SelectedCardsList.empty()) << "the run went home";
    app().Release(0, 0);
    app().RunSeconds(0.5);
    EXPECT_EQ(ColumnText(0),
              "s5 s5 s5 s5 s5 H9 S4 D7 C2 HQ S6 D10 C5 HJ S9 S8 S7 S6 S5 S4 S3 S2 SA");
    EXPECT_TRUE(BoardIsWhole());
    app().Pause();
    const auto resized = Picture("GamePage");

    OpenAt(GetParam().to, dir);
    ASSERT_TRUE(GameData::Instance().IsContinue);
    if (engine::GameObject* home = app().Find("HomePage")) home->SetActive(false);
    GamePage::Instance()->Show(true);
    app().RunFrames(2);
    app().Pause();
    const auto fresh = Picture("GamePage");
    EXPECT_TRUE(resized == fresh) << Name(GetParam().from) << " made " << Name(GetParam().to)
                                  << Differences(resized, fresh);
    app_.reset();
    std::filesystem::remove_all(dir);
}

// A pop-up open while the window changes shape stays whole on the screen, its darkening
// covering all of it.
TEST_P(ResizeTest, AnOpenPopUpFitsTheNewShape) {
    OpenAt(GetParam().from);
    if (engine::GameObject* home = app().Find("HomePage")) home->SetActive(false);
    StartGame(2);
    page()->OnPauseRelease(nullptr);
    app().RunSeconds(0.5);
    ASSERT_EQ(Pops(), Names{"PausePop"});
    Resize(GetParam().to);
    const json dump = json::parse(BuildDump(app().engine()));
    const float halfW = 400.5f;
    const float halfH = 400.f * GetParam().to.height / GetParam().to.width + 0.5f;
    int checked = 0;
    for (const auto& o : dump["objects"]) {
        const std::string path = o["path"];
        if (path.rfind("PausePop/", 0) != 0 || o["alpha"].get<float>() < 0.02f) continue;
        const json& r = o["rect"];
        ++checked;
        EXPECT_TRUE(r[0] >= -halfW && r[2] <= halfW && r[1] >= -halfH && r[3] <= halfH)
            << path << " " << r.dump() << " at " << Name(GetParam().to);
        if (path == "PausePop/bg") {
            EXPECT_TRUE(r[0] <= -399.5 && r[2] >= 399.5 && r[1] <= -halfH + 1 && r[3] >= halfH - 1)
                << "the felt covers the screen: " << r.dump();
        }
    }
    EXPECT_GT(checked, 3);
    // Back on the table, the game page follows the shape too.
    TapObj("PausePop/bg/btnResume");
    app().RunSeconds(0.5);
    EXPECT_FLOAT_EQ(page()->washedCardsList.back()->gameObject()->localPosition.y,
                    GamePage::StockY());
}

// The window changes shape under the pause pop-up and the player replays the deal: the deal
// runs its course on a table laid out for the new shape.
TEST_P(ResizeTest, AReplayAfterTheWindowChangedUnderThePauseDealsForTheNewShape) {
    OpenAt(GetParam().from);
    if (engine::GameObject* home = app().Find("HomePage")) home->SetActive(false);
    StartGame(1);
    page()->OnPauseRelease(nullptr);
    app().RunSeconds(0.3);
    Resize(GetParam().to);
    PausePop::Instance()->OnRepalyRelease(nullptr);
    app().RunSeconds(0.5);
    EXPECT_TRUE(page()->StepsPending()) << "the deal is under way, not cut short";
    app().RunSeconds(4.5);
    ASSERT_EQ(page()->washedCardsList.size(), 50u);
    EXPECT_TRUE(BoardIsWhole());
    for (const PokerCard* card : page()->washedCardsList)
        EXPECT_FLOAT_EQ(card->gameObject()->localPosition.y, GamePage::StockY());
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(Col(c).front()->gameObject()->localPosition, page()->FirstSlot(c)) << c;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ResizeTest,
    ::testing::Values(Change{{1280, 720}, {2560, 1080}}, Change{{2560, 1080}, {1280, 720}},
                      Change{{1280, 720}, {960, 720}}, Change{{1280, 720}, {1280, 1000}},
                      Change{{2400, 1080}, {1024, 768}}, Change{{1680, 720}, {2400, 1080}}),
    [](const ::testing::TestParamInfo<Change>& p) {
        return Name(p.param.from) + "_to_" + Name(p.param.to);
    });
