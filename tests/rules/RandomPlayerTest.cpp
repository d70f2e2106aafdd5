// A seeded random player that plays as an impatient person does: taps, drags and double
// taps on cards and columns, the stock, undo, hint, pause and the back key, with waits of 0
// to 0.5 s between them (so most land in the middle of a step), the pop-ups answered as
// they come, and now and then the app sent to the background, sometimes killed there and
// started afresh on the same store. Some games start near their end, so wins happen too.
// Whenever the table settles: every card is in one place, every movable-run mark is true,
// no column ends face down, and the statistics count exactly the wins the table showed.
// A continued game is the board that was saved; at the end every step undoes back to the
// opening layout. Each variant runs in shards of separate seeds, half of them on a 20:9
// screen, and a few shorter ones at the fast and the reduced-motion speed, the four-suit ones
// left-handed in large print and four colours.
#include <filesystem>
#include <map>
#include <random>

#include "data/Board.h"
#include "data/GameData.h"
#include "data/PlayOptions.h"
#include "data/PlayerData.h"
#include "engine/tween/Tween.h"
#include "screens/ScreenFixture.h"
#include "screens/ScreenParts.h"
#include "table/DoubleClickButtonEle.h"
#include "table/GamePage.h"

namespace {

struct Shard {
    int mode;
    unsigned seed;
    int actions;
    MotionSpeed speed = MotionSpeed::Normal;
    bool faces = false;  // left-handed, in large print and four colours
};

const char* const kVariantButtons[] = {"ModeSelectPop/bg/btnScoreModeNoScore",
                                       "ModeSelectPop/bg/btnScoreModeStandard",
                                       "ModeSelectPop/bg/btnScoreModeVegas"};

class RandomPlayerTest : public ScreenTest, public ::testing::WithParamInterface<Shard> {
  protected:
    void SetUp() override {
        launch.dataDir = MakeTempDir();
        launch.seed = GetParam().seed;
        if (GetParam().seed % 2 == 1) {  // half the shards on a wide phone
            launch.width = 2400;
            launch.height = 1080;
        }
        rng.seed(GetParam().seed);
        Relaunch();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        std::filesystem::remove_all(launch.dataDir);
    }

    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; }
    // Anything from no wait to half a second.
    void Dawdle() { app().RunFrames(Pick(31)); }

    // A fresh app on the store; its win screen is watched.
    void Relaunch() {
        Open(launch);
        PlayOptions& options = PlayOptions::Instance();
        options.AnimationSpeed = GetParam().speed;
        options.LeftHanded = options.LargePrint = options.FourColourSuits = GetParam().faces;
        auto& hooks = GamePage::screenHooks();
        auto showWin = hooks.showWin;
        hooks.showWin = [this, showWin] {
            const GamePage* p = page();
            ASSERT_TRUE(p && p->CollectionCardsList_1.size() == 104)
                << "a win shown with " << (p ? p->CollectionCardsList_1.size() : 0)
                << " cards home";
            ++winsShown;
            if (showWin) showWin();
        };
    }
    int& WonCount() { return *ScreenParts::Stats(GetParam().mode).won; }
    int GamesPlayed() const { return *ScreenParts::Stats(GetParam().mode).played; }

    bool OnTable() const {
        return page() && GamePage::IsGamePageShow && page()->gameObject()->activeInHierarchy();
    }
    void TapEmptyColumn(int c) { app().Tap(GamePage::ColumnPoint(c).x, 53); }
    // The last card of a column, or its empty place.
    void TapColumn(int c) {
        if (Col(c).empty())
            TapEmptyColumn(c);
        else
            TapCard(Col(c).back());
    }
    int SomeColumnWithCards() {
        for (int tries = 0; tries < 20; ++tries) {
            const int c = Pick(10);
            if (!Col(c).empty()) return c;
        }
        return -1;
    }
    // A column that takes the run of `from` (onto rank + 1 of one of its cards, or empty),
    // or any other column.
    int TargetFor(int from) {
        const int start = page()->AbleToMove(from);
        if (start < 0 || start >= static_cast<int>(Col(from).size())) return Pick(10);
        std::vector<int> fits;
        for (int c = 0; c < 10; ++c) {
            if (c == from) continue;
            if (Col(c).empty()) {
                if (start > 0) fits.push_back(c);
                continue;
            }
            const int want = Col(c).back()->CardNumber - 1;
            if (want <= Col(from)[static_cast<std::size_t>(start)]->CardNumber &&
                want >= Col(from).back()->CardNumber)
                fits.push_back(c);
        }
        if (fits.empty() || Chance(0.15)) return Pick(10);
        return fits[static_cast<std::size_t>(Pick(static_cast<int>(fits.size())))];
    }

    // One thing a player does at the table.
    void Act() {
        GamePage& p = *page();
        const int action = Pick(100);
        if (action < 45) {  // a move by two taps
            const int from = SomeColumnWithCards();
            if (from < 0) return;
            const int to = TargetFor(from);
            TapCard(Col(from).back());
            Dawdle();
            if (OnTable()) TapColumn(to);
        } else if (action < 55) {  // a move by drag
            const int from = SomeColumnWithCards();
            if (from < 0) return;
            const engine::Vec3 a = Col(from).back()->gameObject()->localPosition;
            const int to = TargetFor(from);
            const float y = Col(to).empty() ? 40.f : Col(to).back()->gameObject()->localPosition.y;
            app().Drag(a.x, a.y, GamePage::ColumnPoint(to).x + static_cast<float>(Pick(41) - 20), y,
                       1 + Pick(6));
        } else if (action < 59) {  // a double tap
            const int from = SomeColumnWithCards();
            if (from >= 0) {
                const engine::Vec3 a = Col(from).back()->gameObject()->localPosition;
                app().DoubleTap(a.x, a.y);
            }
        } else if (action < 65) {  // any card or column
            const int c = Pick(10);
            if (!Col(c).empty() && Chance(0.5))
                TapCard(Col(c)[static_cast<std::size_t>(Pick(static_cast<int>(Col(c).size())))]);
            else
                TapColumn(c);
        } else if (action < 68) {  // the felt: a tap, a double tap or a drag
            const float x = static_cast<float>(Pick(800) - 400);
            const float y = static_cast<float>(Pick(260) - 200);
            const int how = Pick(4);
            if (how < 2)
                app().Tap(x, y);
            else if (how == 2)
                app().DoubleTap(x, y);
            else
                app().Drag(x, y, static_cast<float>(Pick(800) - 400), y, 1 + Pick(6));
        } else if (action < 78) {
            if (!p.washedCardsList.empty()) TapStock();
        } else if (action < 90) {
            TapButton("btnPopStep");
        } else if (action < 97) {
            TapButton("btnHint");
        } else if (action < 98) {
            TapButton("btnPause");
        } else {
            app().Back();
        }
    }
    void TapButton(const char* name) {
        if (Shown(std::string("GamePage/BackContainer/bg/") + name))
            TapObj(std::string("GamePage/BackContainer/bg/") + name);
    }

    // Answers whatever screen is up until the table is back (or a new game is dealt).
    void AnswerScreens() {
        for (int guard = 0; guard < 12 && !HasFatalFailure(); ++guard) {
            const auto pops = Pops();
            const std::string top = pops.empty() ? "" : pops.back();
            if (!top.empty()) ++seen[top];
            if (top == "GameOverPop") {
                const char* choices[] = {"btnContinueAndTryUndos", "btnReplayTheSameGame",
                                         "btnStartANewGame"};
                TapObj(std::string("GameOverPop/bg/") + choices[Pick(3)]);
            } else if (top == "PromptOnlyKingCanMovePop") {
                TapObj("PromptOnlyKingCanMovePop/bg/btnOK");
            } else if (top == "RatePop") {
                TapObj("RatePop/bg/btnLater");
            } else if (top == "PausePop") {
                const char* choices[] = {"btnResume", "btnResume",  "btnResume",     "btnResume",
                                         "btnReplay", "btnNewGame", "btnSaveAndExit"};
                TapObj(std::string("PausePop/bg/") + choices[Pick(7)]);
            } else if (top == "NewGamePop") {
                TapObj(Chance(0.7) ? "NewGamePop/bg/btnOk" : "NewGamePop/bg/btnCancel");
            } else if (top == "ModeSelectPop") {
                TapObj(kVariantButtons[GetParam().mode - 1]);
                NewGameStarted();
            } else if (!top.empty()) {
                FAIL() << "unexpected pop-up " << top;
            } else if (Page() == "WinPop") {
                TapObj(Chance(0.5) ? "WinPop/bg/btnNewGame" : "WinPop/bg/btnMenu");
                if (Page() == "GamePage") NewGameStarted();
            } else if (Page() == "HomePage") {
                if (Shown("HomePage/bg/btnContinue") && Chance(0.9)) {
                    TapObj("HomePage/bg/btnContinue");
                } else {
                    TapObj("HomePage/bg/btnNewGame");
                    continue;
                }
            } else {
                return;
            }
            Dawdle();
        }
    }
    // Now and then a new game starts near its end: the last runs lie ready to complete.
    void NewGameStarted() {
        if (!Chance(0.3)) return;
        app().RunSeconds(4.5);
        if (!page()) return;
        if (Chance(0.5))
            Arrange({"SK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3 S2", "", "SA"}, "", 7);
        else
            Arrange({"SK SQ SJ S10 S9 S8 S7 S6 S5 S4 S3", "S2", "SA", "SK SQ SJ S10 S9 S8 S7",
                     "S6 S5 S4 S3 S2 SA"},
                    "", 6);
        opening.clear();
    }

    // Nothing left to happen on the table: no step, no slide, no tap waiting to count.
    bool AtRest() {
        if (!OnTable()) return true;
        const GamePage& p = *page();
        if (p.IsBusy() || (p.bgDoubleClickButton && p.bgDoubleClickButton->clickReady))
            return false;
        auto moving = [this](const GamePage::CardList& list) {
            return std::any_of(list.begin(), list.end(), [this](const PokerCard* c) {
                return app().engine().tweens().RunningCount(c->gameObject()) > 0;
            });
        };
        if (moving(p.washedCardsList) || moving(p.CollectionCardsList_1)) return false;
        return std::none_of(p.DealCardsTotalList.begin(), p.DealCardsTotalList.end(),
                            [&](const GamePage::CardList* c) { return moving(*c); });
    }
    // Lets the table come to rest, then checks it.
    void SettleAndCheck(int action) {
        for (int i = 0; i < 300 && !AtRest(); ++i)
            app().RunFrames(2);
        ASSERT_TRUE(AtRest()) << "the table never comes to rest, action " << action;
        AnswerScreens();
        if (!OnTable() || !AtRest()) return;
        GamePage& p = *page();
        // A lifted run belongs to no column; the player puts it back, which ends a hint
        // still showing as any touch does.
        p.CheckEffectSetFalse();
        p.CancelSelectedCardList(true);
        ASSERT_TRUE(BoardIsWhole()) << "action " << action;
        ASSERT_TRUE(MarksAreTrue()) << "action " << action;
        ASSERT_TRUE(LastCardsAreFaceUp()) << "action " << action;
        ASSERT_EQ(WonCount(), winsShown) << "action " << action;
        ASSERT_EQ(GameData::Instance().score, p.score) << "action " << action;
        // Every column is drawn top to bottom, at rest below anything raised.
        for (int c = 0; c < 10; ++c) {
            int above = 0;
            for (const PokerCard* card : Col(c)) {
                ASSERT_GT(card->CurrentDepth(), above)
                    << "column " << c << " action " << action << " " << ColumnText(c);
                ASSERT_LT(card->CurrentDepth(), Board::RaisedFloor)
                    << "column " << c << " action " << action << " " << ColumnText(c);
                above = card->CurrentDepth();
            }
        }
        // Every card lies in its slot, with the column's spacing worked out afresh.
        for (int c = 0; c < 10; ++c) {
            p.CalcColumnSpace(c);
            ASSERT_TRUE(p.ShowsEveryCorner(c))
                << "column " << c << " action " << action << " " << ColumnText(c);
            engine::Vec3 slot = p.FirstSlot(c);
            for (int i = 0; i < static_cast<int>(Col(c).size()); ++i) {
                if (i > 0) slot.y -= p.GapAbove(c, i);
                const PokerCard* card = Col(c)[static_cast<std::size_t>(i)];
                const engine::Vec3 at = card->gameObject()->localPosition;
                // At its resting scale, or in the landing nudge just above it.
                ASSERT_NEAR(card->gameObject()->localScale.y, card->RestScale().y * 1.005f, 0.006f)
                    << "column " << c << " card " << i << " action " << action;
                ASSERT_EQ(card->LayoutScale(), p.ColumnScale(c))
                    << "column " << c << " card " << i << " action " << action << " "
                    << ColumnText(c);
                ASSERT_NEAR(at.x, slot.x, 0.01) << "column " << c << " card " << i << " action "
                                                << action << " " << ColumnText(c);
                ASSERT_NEAR(at.y, slot.y, 0.01) << "column " << c << " card " << i << " action "
                                                << action << " " << ColumnText(c);
            }
        }
        for (const PokerCard* card : p.washedCardsList) {
            ASSERT_FLOAT_EQ(card->gameObject()->localPosition.y, GamePage::StockY())
                << "action " << action;
        }
        if (p.StepActions->empty() && GameData::Instance().state == GameState::Playing)
            opening = Board();
    }

    // The app goes to the background; half the time it is killed there and a fresh app
    // continues the saved game, which must be the board the pause left.
    void PauseTheApp(int action) {
        app().Pause();
        // Saved when a game page is shown, even under the pause pop-up.
        const bool saved = page() && GamePage::IsGamePageShow && GameData::Instance().IsContinue;
        const auto board = saved ? Board() : std::vector<std::string>{};
        if (Chance(0.5)) {
            app().Resume();
            return;
        }
        Relaunch();
        ASSERT_EQ(WonCount(), winsShown) << "the wins are stored, action " << action;
        if (!saved) return;
        ASSERT_TRUE(Shown("HomePage/bg/btnContinue")) << "action " << action;
        TapObj("HomePage/bg/btnContinue");
        app().RunFrames(1);
        ASSERT_TRUE(OnTable());
        ++seen["continued after a kill"];
        ASSERT_EQ(Board(), board) << "the continued game is the one saved, action " << action;
        ASSERT_LT(page()->CollectionCardsList_1.size(), 104u) << "no won game to continue";
    }

    Launch launch;
    std::mt19937 rng;
    int winsShown = 0;
    std::map<std::string, int> seen;  // what the player got to do
    std::vector<std::string> opening;
    int played = 0;  // games counted as played when `opening` was last cleared
};

}  // namespace

TEST_P(RandomPlayerTest, EveryInterruptionLeavesATrueBoardAndTrueStatistics) {
    const Shard shard = GetParam();
    TapObj("HomePage/bg/btnNewGame");
    TapObj(kVariantButtons[shard.mode - 1]);
    for (int action = 0; action < shard.actions && !HasFatalFailure(); ++action) {
        const int steps = GameData::Instance().steps;
        const int cards = OnTable() ? static_cast<int>(page()->CollectionCardsList_1.size()) : 0;
        if (OnTable()) Act();
        Dawdle();
        if (GameData::Instance().steps > steps) ++seen["steps"];
        if (OnTable() && static_cast<int>(page()->CollectionCardsList_1.size()) > cards)
            ++seen["runs removed"];
        if (Chance(1.0 / 150)) PauseTheApp(action);
        AnswerScreens();
        // A new deal (every one is counted as played; without motion it may be in play
        // already): its opening is taken once it lies still.
        if (GameData::Instance().state != GameState::Playing || GamesPlayed() != played) {
            opening.clear();
            played = GamesPlayed();
        }
        if (Chance(0.2)) SettleAndCheck(action);
    }
    if (HasFatalFailure()) return;
    seen["wins"] = winsShown;
    for (const auto& [what, n] : seen)
        RecordProperty(what, n);
    // The player did play: it made steps and saw a killed game continued.
    EXPECT_GT(seen["steps"], shard.actions / 5);
    EXPECT_GT(seen["continued after a kill"], 0);
    SettleAndCheck(shard.actions);
    if (!OnTable() || opening.empty()) return;
    GamePage& p = *page();
    for (int guard = 0; guard < 5000 && !p.StepActions->empty(); ++guard) {
        p.OnPopStepRelease(nullptr);
        for (int i = 0; i < 40 && (p.IsBusy() || p.popStepTime > 0); ++i)
            app().RunFrames(3);
    }
    app().RunSeconds(0.5);
    EXPECT_EQ(Board(), opening);
    EXPECT_TRUE(BoardIsWhole());
}

INSTANTIATE_TEST_SUITE_P(
    Shards, RandomPlayerTest,
    ::testing::Values(Shard{1, 101, 5000}, Shard{1, 102, 5000}, Shard{1, 103, 5000},
                      Shard{1, 104, 5000}, Shard{2, 201, 5000}, Shard{2, 202, 5000},
                      Shard{2, 203, 5000}, Shard{2, 204, 5000}, Shard{3, 301, 5000},
                      Shard{3, 302, 5000}, Shard{3, 303, 5000}, Shard{3, 304, 5000},
                      // Shorter: a sanitizer build runs each for about half a minute.
                      Shard{1, 105, 1500, MotionSpeed::Fast},
                      Shard{2, 205, 1500, MotionSpeed::Reduced},
                      Shard{3, 305, 1500, MotionSpeed::Fast, /*faces=*/true},
                      Shard{3, 306, 1500, MotionSpeed::Reduced, /*faces=*/true}),
    [](const ::testing::TestParamInfo<Shard>& param) {
        const MotionSpeed speed = param.param.speed;
        return "Variant" + std::to_string(param.param.mode) + "Seed" +
               std::to_string(param.param.seed) +
               (speed == MotionSpeed::Normal ? "" : std::string(ToString(speed))) +
               (param.param.faces ? "LeftHandedLargePrintFourColour" : "");
    });
