// A seeded random player that plays as an impatient person does: taps, drags and double
// taps on cards and columns, the stock, undo, hint, pause and the back key, with waits of 0
// to 0.5 s between them (so most land in the middle of a step), the pop-ups answered as
// they come, and now and then the app sent to the background, sometimes killed there and
// started afresh on the same store on a screen of another shape. Some games start near
// their end, so wins happen too.
// The test keeps its own account of the game: the score and the move counter worked out
// from the steps the game records, the clock from the frames the table was in play, and
// the statistics from the games the player started, replayed and won. Whenever the table
// settles (the blocker the player touches is down), before anything is put back: every
// card is in one place, every movable-run mark is true (the lifted run is its column's),
// no column ends face down; then the lifted run is put back and every column is checked
// as the player sees it (in its place, its cards readable, on screen, spaced no tighter
// than it needs), and the counters, labels and statistics agree with the account. A
// continued game is the board that was saved; at the end every step undoes back to the
// opening layout. Each variant runs in shards of separate seeds, and a few shorter ones at
// the fast and the reduced-motion speed, the four-suit ones left-handed in large print and
// four colours.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <random>

#include "data/Board.h"
#include "data/GameData.h"
#include "data/PlayOptions.h"
#include "data/PlayerData.h"
#include "data/StepAction.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Widget.h"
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

void PrintTo(const Shard& shard, std::ostream* out) {
    *out << "variant " << shard.mode << ", seed " << shard.seed << ", " << shard.actions
         << " actions";
    if (shard.speed != MotionSpeed::Normal) *out << ", " << ToString(shard.speed) << " motion";
    if (shard.faces) *out << ", left-handed in large print and four colours";
}

const char* const kVariantButtons[] = {"ModeSelectPop/bg/btnScoreModeNoScore",
                                       "ModeSelectPop/bg/btnScoreModeStandard",
                                       "ModeSelectPop/bg/btnScoreModeVegas"};

// The screens a killed game may be continued on: 16:9, a 20:9 phone, 21:9 and 4:3.
struct ScreenSize {
    int width, height;
    float dpi;
};
const ScreenSize kSizes[] = {
    {1280, 720, 160}, {2400, 1080, 400}, {2560, 1080, 160}, {1024, 768, 160}};

// The table's geometry in design units, as the player sees it on any screen.
constexpr float kCardHalf = 114 * 0.85f / 2;  // half a resting card's height
constexpr float kDefaultDown = 4.845f, kDefaultShown = 21.318f, kDefaultRun = 48.45f;

// The clock as the test sees it: the scaled time of every frame in which the game page is
// active and the game in play.
class ClockWatch : public engine::Component {
  public:
    double* seconds = nullptr;
    void Update() override {
        const GamePage* p = GamePage::Existing();
        if (seconds && p && p->gameObject()->activeInHierarchy() &&
            GameData::Instance().state == GameState::Playing)
            *seconds += engine::Time::deltaTime();
    }
};

std::string ClockText(int seconds) {
    auto two = [](int n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    return (h >= 100 ? "99" : two(h)) + ":" + two(m) + ":" + two(s);
}

// The start of the movable run of `cards`, -1 when empty.
int RunStartOf(const std::vector<const PokerCard*>& cards) {
    if (cards.empty()) return -1;
    int start = static_cast<int>(cards.size()) - 1;
    for (int i = start - 1; i >= 0; --i) {
        const PokerCard* above = cards[static_cast<std::size_t>(i)];
        const PokerCard* below = cards[static_cast<std::size_t>(i) + 1];
        if (above->IsBack() || above->CardSuit != below->CardSuit ||
            above->CardNumber != below->CardNumber + 1)
            break;
        start = i;
    }
    return start;
}

class RandomPlayerTest : public ScreenTest, public ::testing::WithParamInterface<Shard> {
  protected:
    void SetUp() override {
        launch.dataDir = MakeTempDir();
        launch.seed = GetParam().seed;
        if (GetParam().seed % 2 == 1) {  // half the shards start on a wide phone
            launch.width = 2400;
            launch.height = 1080;
            launch.dpi = 400;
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

    // A fresh app on the store; its win screen and its clock are watched.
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
            RecordWin();
            if (showWin) showWin();
        };
        engine::GameObject* watch = engine::GameObject::Create("clockWatch", app().uiRoot());
        watch->AddComponent<ClockWatch>()->seconds = &account.clock;
    }
    ScreenParts::VariantStats Stats() { return ScreenParts::Stats(GetParam().mode); }
    int GamesPlayed() { return *Stats().played; }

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

    // The test's own account of the game in play and of the variant's statistics.
    struct Account {
        int score = 500, moves = 0;
        double clock = 0;
        std::vector<StepAction> steps;  // the game's undo list as last seen
        // The step below an undone removal, which the game undoes by itself a little later
        // at no cost.
        std::size_t silentUndo = SIZE_MAX;
        int played = 0, won = 0, highScore = 0, bestTime = 0, streak = 0;
    };
    // A new game or a replay starts from nothing.
    void NewAccount() {
        account.score = 500;
        account.moves = 0;
        account.clock = 0;
        account.steps.clear();
        account.silentUndo = SIZE_MAX;
    }
    // Brings the account up to the game's undo list: what was taken off it since it was last
    // seen was undone (newest first), what was added was done. A move or a stock deal costs
    // a point and counts a move, a removal gains 100; undoing a step costs a point and
    // counts a move, undoing a removal takes its 100 back and brings the step below it back
    // too, at no further cost.
    void Follow() {
        if (!page()) return;
        const std::vector<StepAction>& now = *page()->StepActions;
        std::size_t same = 0;
        while (same < account.steps.size() && same < now.size() && account.steps[same] == now[same])
            ++same;
        for (std::size_t i = account.steps.size(); i-- > same;) {
            if (i == account.silentUndo) {
                account.silentUndo = SIZE_MAX;
                continue;
            }
            account.moves += 1;
            if (account.steps[i].To == Board::Foundation) {
                account.score -= 100;
                if (i > 0) account.silentUndo = i - 1;
            } else {
                account.score -= 1;
            }
        }
        for (std::size_t i = same; i < now.size(); ++i) {
            if (now[i].To == Board::Foundation) {
                account.score += 100;
            } else {
                account.score -= 1;
                account.moves += 1;
            }
        }
        if (account.silentUndo != SIZE_MAX && account.silentUndo >= now.size())
            account.silentUndo = SIZE_MAX;
        account.steps = now;
    }
    void StartGameInAccount() {
        account.played += 1;
        NewAccount();
    }
    void RecordWin() {
        Follow();
        const GameData& data = GameData::Instance();
        EXPECT_EQ(data.score, account.score) << "the score a win records";
        EXPECT_NEAR(data.playTotalTime, account.clock, 1.05) << "the time a win records";
        account.won += 1;
        account.streak += 1;
        account.highScore = std::max(account.highScore, account.score);
        const int time = data.playTotalTime;
        if (account.bestTime <= 0 || time < account.bestTime) account.bestTime = time;
    }
    // The statistics stored for the variant are the account's.
    void ExpectStatistics(const std::string& when) {
        const ScreenParts::VariantStats s = Stats();
        ASSERT_TRUE(s);
        EXPECT_EQ(*s.played, account.played) << "games played, " << when;
        EXPECT_EQ(*s.won, account.won) << "games won, " << when;
        EXPECT_EQ(*s.highScore, account.highScore) << "high score, " << when;
        EXPECT_EQ(*s.bestTime, account.bestTime) << "best time, " << when;
        EXPECT_EQ(*s.streak, account.streak) << "winning streak, " << when;
    }
    // The counters and their labels are the account's.
    void ExpectCounters(const std::string& when) {
        Follow();
        const GamePage& p = *page();
        const GameData& data = GameData::Instance();
        EXPECT_EQ(data.score, account.score) << "score, " << when;
        EXPECT_EQ(p.score, account.score) << "score, " << when;
        EXPECT_EQ(p.scoreValueNumber->text(), std::to_string(account.score)) << when;
        EXPECT_EQ(data.steps, account.moves) << "moves, " << when;
        EXPECT_EQ(p.stepCountsNumber->text(), std::to_string(account.moves)) << when;
        EXPECT_EQ(p.highScoreValueNumber->text(), std::to_string(account.highScore)) << when;
        // Within a few frames of the account (which frame the game counts first is its
        // own business); the label and the record show the whole seconds.
        EXPECT_NEAR(p.clockTime, account.clock, 0.05) << "clock, " << when;
        EXPECT_EQ(data.playTotalTime, static_cast<int>(p.clockTime)) << when;
        EXPECT_EQ(p.clockValueNumber->text(), ClockText(data.playTotalTime)) << when;
        EXPECT_EQ(data.playTimeShow.value_or(""), p.clockValueNumber->text()) << when;
        account.clock = p.clockTime;
    }
    // The game is about to be saved: its clock is the account's, and a continued game
    // starts at its whole second.
    void NoteSavedClock() {
        if (!page()) return;
        EXPECT_NEAR(page()->clockTime, account.clock, 0.05) << "clock before a save";
        savedWhole = static_cast<int>(page()->clockTime);
    }
    void ContinueClock(const std::string& when) {
        EXPECT_EQ(GameData::Instance().playTotalTime, savedWhole)
            << "the continued clock, " << when;
        EXPECT_NEAR(page()->clockTime, savedWhole, 0.05) << "the continued clock, " << when;
        account.clock = page()->clockTime;
    }

    // Answers whatever screen is up until the table is back (or a new game is dealt).
    void AnswerScreens() {
        for (int guard = 0; guard < 12 && !HasFatalFailure(); ++guard) {
            const auto pops = Pops();
            const std::string top = pops.empty() ? "" : pops.back();
            if (!top.empty()) ++seen[top];
            if (top == "GameOverPop") {
                const int choice = Pick(3);
                if (choice > 0) account.streak = 0;
                if (choice == 1) StartGameInAccount();
                const char* choices[] = {"btnContinueAndTryUndos", "btnReplayTheSameGame",
                                         "btnStartANewGame"};
                TapObj(std::string("GameOverPop/bg/") + choices[choice]);
            } else if (top == "PromptOnlyKingCanMovePop") {
                TapObj("PromptOnlyKingCanMovePop/bg/btnOK");
            } else if (top == "RatePop") {
                TapObj("RatePop/bg/btnLater");
            } else if (top == "PausePop") {
                const char* choices[] = {"btnResume", "btnResume",  "btnResume",     "btnResume",
                                         "btnReplay", "btnNewGame", "btnSaveAndExit"};
                const std::string choice = choices[Pick(7)];
                if (choice == "btnSaveAndExit") NoteSavedClock();
                if (choice == "btnReplay") {
                    account.streak = 0;
                    StartGameInAccount();
                }
                TapObj("PausePop/bg/" + choice);
            } else if (top == "NewGamePop") {
                const bool ok = Chance(0.7);
                if (ok) StartGameInAccount();
                TapObj(ok ? "NewGamePop/bg/btnOk" : "NewGamePop/bg/btnCancel");
            } else if (top == "ModeSelectPop") {
                StartGameInAccount();
                TapObj(kVariantButtons[GetParam().mode - 1]);
                NewGameStarted();
            } else if (!top.empty()) {
                FAIL() << "unexpected pop-up " << top;
            } else if (Page() == "WinPop") {
                const bool again = Chance(0.5);
                if (again) StartGameInAccount();
                TapObj(again ? "WinPop/bg/btnNewGame" : "WinPop/bg/btnMenu");
                if (again) NewGameStarted();
            } else if (Page() == "HomePage") {
                if (Shown("HomePage/bg/btnContinue") && Chance(0.9)) {
                    TapObj("HomePage/bg/btnContinue");
                    ContinueClock("after saving and leaving");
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
        // The arranged board starts its counters afresh, not its clock.
        const double clock = account.clock;
        NewAccount();
        account.clock = clock;
        opening.clear();
    }

    // Nothing left to happen on the table: the blocker is down, no slide runs and no tap
    // waits to count.
    bool AtRest() {
        if (!OnTable()) return true;
        const GamePage& p = *page();
        if (p.maskForDealCard->gameObject()->activeInHierarchy() ||
            (p.bgDoubleClickButton && p.bgDoubleClickButton->clickReady))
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

    // Column c as the player sees it, worked out from the card sizes and default gaps alone:
    // its cards in the column's line, the first at the top, the gaps of each kind (below a
    // face-down card, below a face-up card above the run, within the run) alike, each
    // face-up card's corner showing, the last card on the screen, and the defaults kept
    // whenever they fit.
    ::testing::AssertionResult LaidOut(int c) {
        const GamePage& p = *page();
        const GamePage::CardList& cards = Col(c);
        if (cards.empty()) return ::testing::AssertionSuccess();
        const float H = static_cast<float>(launch.height * 800 / launch.width);
        const float stockY = std::min(163.f, H / 2 - 2 - kCardHalf);
        const float topY = std::min(49.f, stockY - 3 - 2 * kCardHalf);
        const float limit = 49 - H / 2;
        const float x = -353 + 78.5f * static_cast<float>(c);
        const float scale = cards.front()->LayoutScale();
        auto fail = [&](const std::string& what) {
            return ::testing::AssertionFailure()
                   << "column " << c << " (" << ColumnText(c) << ", " << launch.width << "x"
                   << launch.height << "): " << what;
        };
        if (scale <= 0 || scale > 1) return fail("scale " + std::to_string(scale));
        std::vector<const PokerCard*> list(cards.begin(), cards.end());
        const int run = RunStartOf(list);
        float gaps[3] = {-1, -1, -1};  // down, shown, run
        const float defaults[3] = {kDefaultDown, kDefaultShown, kDefaultRun};
        float fullLength = 0;
        for (std::size_t i = 0; i < cards.size(); ++i) {
            const engine::Vec3 at = cards[i]->gameObject()->localPosition;
            if (std::fabs(at.x - x) > 0.01f)
                return fail("card " + std::to_string(i) + " off the line");
            if (cards[i]->LayoutScale() != scale) return fail("cards of two sizes");
            if (i == 0) {
                if (std::fabs(at.y + kCardHalf * scale - (topY + kCardHalf)) > 0.01f)
                    return fail("the first card's top at " +
                                std::to_string(at.y + kCardHalf * scale));
                continue;
            }
            const int kind = cards[i - 1]->IsBack() ? 0 : static_cast<int>(i) > run ? 2 : 1;
            fullLength += defaults[kind];
            const float gap = cards[i - 1]->gameObject()->localPosition.y - at.y;
            if (gap <= 0) return fail("card " + std::to_string(i) + " not below the one above");
            if (gaps[kind] < 0) gaps[kind] = gap;
            if (std::fabs(gap - gaps[kind]) > 0.01f)
                return fail("gap " + std::to_string(i) + " unlike the others of its kind");
            if (kind > 0 && gap < p.cornerHeight * scale - 0.01f)
                return fail("card " + std::to_string(i - 1) + "'s corner covered");
        }
        const float lastY = cards.back()->gameObject()->localPosition.y;
        if (lastY - kCardHalf * scale < limit - kCardHalf - 0.01f)
            return fail("runs off the screen");
        const bool fits = topY - fullLength >= limit;
        // Pressed by 5 % steps of its gaps until it fits, or spread to the limit exactly:
        // never more than one step short of the room it has.
        const float bottomRoom = lastY - kCardHalf * scale - (limit - kCardHalf);
        // A pressed run of two or more cards reaches down to the limit when its gap
        // would be no wider than it is at rest.
        const int runGaps = static_cast<int>(cards.size()) - 1 - run;
        if (!fits && scale == 1 && runGaps >= 1 && run >= 0) {
            const float fill =
                (cards[static_cast<std::size_t>(run)]->gameObject()->localPosition.y - limit) /
                static_cast<float>(runGaps);
            if (fill < kDefaultRun - 0.01f && std::fabs(gaps[2] - fill) > 0.01f)
                return fail("its run ends " + std::to_string(lastY - limit) + " above the limit");
        }
        if (!fits) ++seen[scale < 1 ? "columns drawn smaller" : "columns pressed"];
        if (!fits && bottomRoom > 0.05f * fullLength + 0.01f)
            return fail("pressed more than it needs, " + std::to_string(bottomRoom) + " to spare");
        for (int kind = 0; kind < 3; ++kind) {
            if (gaps[kind] < 0) continue;
            if (fits && (std::fabs(gaps[kind] - defaults[kind]) > 0.01f || scale != 1))
                return fail("pressed although it fits");
            if (gaps[kind] > defaults[kind] + 0.01f) return fail("spread wider than the defaults");
        }
        return ::testing::AssertionSuccess();
    }
    // Drawn top to bottom, at rest below anything raised, at its resting scale.
    ::testing::AssertionResult Drawn(int c) {
        int above = 0;
        for (const PokerCard* card : Col(c)) {
            if (card->CurrentDepth() <= above || card->CurrentDepth() >= Board::RaisedFloor)
                return ::testing::AssertionFailure()
                       << "column " << c << " drawn out of order: " << ColumnText(c);
            above = card->CurrentDepth();
            // At its resting scale, or in the landing nudge just above it.
            if (std::fabs(card->gameObject()->localScale.y - card->RestScale().y * 1.005f) > 0.006f)
                return ::testing::AssertionFailure() << "column " << c << " card not at rest scale";
        }
        return ::testing::AssertionSuccess();
    }

    // Lets the table come to rest, then checks it.
    void SettleAndCheck(int action) {
        for (int i = 0; i < 300 && !AtRest(); ++i)
            app().RunFrames(2);
        ASSERT_TRUE(AtRest()) << "the table never comes to rest, action " << action;
        AnswerScreens();
        if (!OnTable() || !AtRest()) return;
        GamePage& p = *page();
        const std::string when = "action " + std::to_string(action);
        ASSERT_FALSE(p.IsBusy()) << "the rules wait with the blocker down, " << when;
        ExpectCounters(when);
        ExpectStatistics(when);
        // As the table is, a run perhaps lifted and a hint perhaps showing.
        ASSERT_TRUE(BoardIsWhole()) << when;
        ASSERT_TRUE(MarksAreTrue()) << when;
        ASSERT_TRUE(LastCardsAreFaceUp()) << when;
        const int lifted =
            p.SelectedCardsList.empty() ? Board::NoColumn : p.SelectedCardsList.front()->CardColumn;
        // A touch ends a hint; the lifted run is put back.
        p.CheckEffectSetFalse();
        for (int c = 0; c < 10; ++c) {
            if (c == lifted) continue;
            ASSERT_TRUE(Drawn(c)) << when;
            ASSERT_TRUE(LaidOut(c)) << when;
        }
        p.CancelSelectedCardList(true);
        ASSERT_TRUE(MarksAreTrue()) << when;
        ASSERT_TRUE(LastCardsAreFaceUp()) << when;
        if (lifted != Board::NoColumn) {
            ASSERT_TRUE(Drawn(lifted)) << when;
            ASSERT_TRUE(LaidOut(lifted)) << when;
        }
        const float H = static_cast<float>(launch.height * 800 / launch.width);
        for (const PokerCard* card : p.washedCardsList)
            ASSERT_NEAR(card->gameObject()->localPosition.y, std::min(163.f, H / 2 - 2 - kCardHalf),
                        0.01)
                << when;
        if (p.StepActions->empty() && GameData::Instance().state == GameState::Playing)
            opening = Board();
    }

    // The app goes to the background; half the time it is killed there and a fresh app
    // continues the saved game on a screen of another shape, which must be the board the
    // pause left.
    void PauseTheApp(int action) {
        const std::string when = "action " + std::to_string(action);
        Follow();
        if (page() && GameData::Instance().state == GameState::Playing) NoteSavedClock();
        app().Pause();
        // Saved when a game page is shown, even under the pause pop-up.
        const bool saved = page() && GamePage::IsGamePageShow && GameData::Instance().IsContinue;
        const auto board = saved ? Board() : std::vector<std::string>{};
        if (Chance(0.5)) {
            app().Resume();
            return;
        }
        const ScreenSize* size = nullptr;
        do {
            size = &kSizes[Pick(static_cast<int>(std::size(kSizes)))];
        } while (size->width == launch.width && size->height == launch.height);
        launch.width = size->width;
        launch.height = size->height;
        launch.dpi = size->dpi;
        Relaunch();
        ++seen["screen " + std::to_string(launch.width) + "x" + std::to_string(launch.height)];
        ExpectStatistics("stored, " + when);
        if (!saved) return;
        ASSERT_TRUE(Shown("HomePage/bg/btnContinue")) << when;
        TapObj("HomePage/bg/btnContinue");
        app().RunFrames(1);
        ASSERT_TRUE(OnTable());
        ++seen["continued after a kill"];
        ASSERT_EQ(Board(), board) << "the continued game is the one saved, " << when;
        ASSERT_LT(page()->CollectionCardsList_1.size(), 104u) << "no won game to continue";
        ContinueClock(when);
        ExpectCounters("continued, " + when);
    }

    Launch launch;
    std::mt19937 rng;
    int winsShown = 0;
    Account account;
    int savedWhole = 0;               // the clock's whole seconds when the game was last saved
    std::map<std::string, int> seen;  // what the player got to do
    std::vector<std::string> opening;
    int played = 0;  // games counted as played when `opening` was last cleared
};

}  // namespace

TEST_P(RandomPlayerTest, EveryInterruptionLeavesATrueBoardAndTrueStatistics) {
    const Shard shard = GetParam();
    TapObj("HomePage/bg/btnNewGame");
    StartGameInAccount();
    TapObj(kVariantButtons[shard.mode - 1]);
    for (int action = 0; action < shard.actions && !HasFatalFailure(); ++action) {
        const int steps = GameData::Instance().steps;
        const int cards = OnTable() ? static_cast<int>(page()->CollectionCardsList_1.size()) : 0;
        if (OnTable()) Act();
        Dawdle();
        Follow();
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
    // The player did play: it made steps, won, and saw a killed game continued.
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
    ExpectCounters("every step undone");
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
