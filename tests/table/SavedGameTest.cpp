/*
 * Saves games by pausing the app, brings them back and compares the table with what was there
 * before. Pausing marks GameData to be continued; showing GamePage then rebuilds the table from
 * that record, either in a second launch on the same data folder or after the page alone was
 * destroyed. Records damaged in between must lead to a new deal, or to bad undo steps being
 * dropped. The remaining tests cover the life of the page, the back key and a drag cut short by
 * the pause.
 */
#include <filesystem>
#include <limits>

#include "data/GameData.h"
#include "data/PlayerData.h"
#include "engine/prefs/PlayerPrefs.h"
#include "screens/PausePop.h"
#include "shell/GameRoot.h"
#include "table/TableFixture.h"

namespace {

// A played game: moves found by the hint, two stock deals and an undo.
void PlaySome(TableTest& t, GamePage& p, HeadlessApp& app) {
    // Each round deals a row from the stock and then plays the first hint found; with an empty
    // hint list the round is the deal alone.
    for (int round = 0; round < 2; ++round) {
        p.ClickCardBackToOpen(nullptr);
        app.RunSeconds(1);
        p.checkHint = false;
        p.OperateHint();
        if (!p.HintObjList.empty()) {
            // Copied rather than referenced, so the move stays valid whatever selecting does to
            // HintObjList.
            const HintObj h = p.HintObjList.front();
            // The move is played by calling select and release with the column numbers of the
            // hint, so no touch positions are needed.
            p.SelectedCardColumn = h.From;
            p.OnPlayerSelected(p.Column(h.From)->back());
            p.OnPlayerReleased(-1, h.To);
            app.RunSeconds(1);
        }
    }
    // The undo makes the saved step list one that has been shortened as well as extended.
    p.OnPopStepRelease(nullptr);
    app.RunSeconds(1.5);
    (void)t;
}

}  // namespace

TEST_F(TableTest, AGameSavedOnPauseContinuesCardByCardAtTheNextLaunch) {
    Launch launch;
    // Both launches use this folder, so it has to outlive the first app.
    launch.dataDir = MakeTempDir();
    Open(launch);
    StartGame(3);
    PlaySome(*this, *page(), app());
    app().RunSeconds(3);
    // Everything to be compared is copied out now, because the page and its cards belong to the
    // app that the second Open closes.
    const auto board = Board();
    std::vector<engine::Vec3> positions;
    std::vector<engine::Color> backs;
    for (int c = 0; c < 10; ++c)
        for (const PokerCard* card : Col(c)) {
            positions.push_back(Pos(card));
            if (card->IsBack()) backs.push_back(card->CardBackSprite->color);
        }
    // Steps are kept as texts, which compare by value and print readably when they differ.
    std::vector<std::string> undo;
    for (const StepAction& s : *page()->StepActions)
        undo.push_back(s.ToString());
    const int score = GameData::Instance().score, steps = GameData::Instance().steps;
    const int seconds = GameData::Instance().playTotalTime;
    // Makes sure the clock has really counted, so that the later comparison is not between two
    // zeros.
    ASSERT_GE(seconds, 5);
    app().Pause();
    EXPECT_TRUE(GameData::Instance().IsContinue);

    // The same data folder makes this a second launch of the saved game; of the first one only the
    // copies above may be used from here on.
    Open(launch);
    ASSERT_TRUE(GameData::Instance().IsContinue);
    GamePage::Instance()->Show(true);
    // One frame has to be enough: a continued table appears complete and playable, without the
    // seconds an opening deal takes.
    app().RunFrames(1);
    EXPECT_EQ(Board(), board);
    std::vector<engine::Vec3> restored;
    std::vector<engine::Color> restoredBacks;
    for (int c = 0; c < 10; ++c)
        for (const PokerCard* card : Col(c)) {
            restored.push_back(Pos(card));
            if (card->IsBack()) restoredBacks.push_back(card->CardBackSprite->color);
        }
    // The face-down cards of the columns show their grey backs again (a face-up card's back
    // is not seen, and is tinted afresh whenever the card turns down).
    EXPECT_EQ(restoredBacks, backs);
    // Stops here on unequal counts, since the loop indexes both lists with one index.
    ASSERT_EQ(restored.size(), positions.size());
    for (std::size_t i = 0; i < restored.size(); ++i) {
        EXPECT_NEAR(restored[i].x, positions[i].x, 1e-3);
        EXPECT_NEAR(restored[i].y, positions[i].y, 1e-3);
    }
    std::vector<std::string> restoredUndo;
    for (const StepAction& s : *page()->StepActions)
        restoredUndo.push_back(s.ToString());
    EXPECT_EQ(restoredUndo, undo);
    // Compares the pointers: page and GameData have to share one step list, so a step added or
    // undone on the page shows in both.
    EXPECT_EQ(page()->StepActions, GameData::Instance().stepActions);
    EXPECT_EQ(GameData::Instance().score, score);
    EXPECT_EQ(page()->scoreValueNumber->text(), std::to_string(score));
    EXPECT_EQ(page()->stepCountsNumber->text(), std::to_string(steps));
    EXPECT_EQ(static_cast<int>(page()->clockTime), seconds);
    EXPECT_EQ(GameData::Instance().state, GameState::Playing);
    EXPECT_FALSE(page()->IsBusy());
    EXPECT_TRUE(BoardIsWhole());
    // The continued game goes on: the top stock card deals and undo reaches the opening.
    while (!page()->StepActions->empty()) {
        page()->OnPopStepRelease(nullptr);
        app().RunSeconds(1);
    }
    // The opening deals 54 of the 104 cards, so with every later stock deal undone 50 are back in
    // the stock.
    EXPECT_EQ(page()->washedCardsList.size(), 50u);
    EXPECT_TRUE(BoardIsWhole());
    // The app is closed before its folder is deleted from under it.
    app_.reset();
    std::filesystem::remove_all(launch.dataDir);
}

namespace {

// One way to spoil a saved record: apply changes GameData in place after the pause. The name
// becomes part of the test's name, so it may hold only letters, digits and underscores.
struct Damage {
    const char* name;
    std::function<void(GameData&)> apply;
};

// What gtest shows of the parameter (its bytes otherwise).
void PrintTo(const Damage& c, std::ostream* out) {
    *out << c.name;
}

class DamagedRecordTest : public TableTest, public ::testing::WithParamInterface<Damage> {};

}  // namespace

// Spoils the record in memory after a pause, then destroys the page and shows it again. Show has
// to notice the damage, log it, clear IsContinue and deal afresh in the stored mode 2.
TEST_P(DamagedRecordTest, StartsANewGameOfTheStoredVariantInstead) {
    Open();
    StartGame(2);
    app().Pause();
    GameData& data = GameData::Instance();
    ASSERT_TRUE(data.IsContinue);
    GetParam().apply(data);
    GamePage::DestroyPage();
    // The frame lets the old page go, and the log is cleared after it, so any line found later
    // comes from showing the new page.
    app().RunFrames(1);
    app().ClearLog();
    GamePage::Instance()->Show(true);
    EXPECT_FALSE(app().LogLines().empty());
    EXPECT_FALSE(data.IsContinue);
    app().RunSeconds(4.5);
    EXPECT_EQ(data.playMode, 2);
    EXPECT_EQ(data.state, GameState::Playing);
    EXPECT_EQ(page()->washedCardsList.size(), 50u);
    EXPECT_TRUE(BoardIsWhole());
}

INSTANTIATE_TEST_SUITE_P(
    Records, DamagedRecordTest,
    ::testing::Values(
        Damage{"ACardMissing", [](GameData& d) { d.PokerCardOptionsLists[0].pop_back(); }},
        Damage{"RankOutsideOneToThirteen",
               [](GameData& d) { d.PokerCardOptionsLists[1][0].CardNumber = 14; }},
        Damage{"SuitOutsideTheFour",
               [](GameData& d) { d.PokerCardOptionsLists[2][0].CardSuit = static_cast<Suit>(7); }},
        Damage{"IdAtTheIntLimit",
               [](GameData& d) {
                   // Nothing can be added to this id without overflowing an int, so a record
                   // holding it cannot be used for counting on.
                   d.PokerCardOptionsLists[3][0].Id = std::numeric_limits<int>::max();
               }},
        Damage{"ListIndexOutsideTwelve",
               [](GameData& d) {
                   // Fourteen lists make index 13 exist, beyond the valid 0 to 11. The card is
                   // moved there from list 0, so the total stays right and only the list index is
                   // wrong.
                   d.PokerCardOptionsLists.resize(14);
                   d.PokerCardOptionsLists[13].push_back(d.PokerCardOptionsLists[0].back());
                   d.PokerCardOptionsLists[0].pop_back();
               }}),
    [](const ::testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

TEST_F(TableTest, UndoStepsOutOfRangeAreDroppedWhenAGameIsContinued) {
    Open();
    StartGame(1);
    TapStock();
    Settle(1);
    app().Pause();
    GameData& data = GameData::Instance();
    // Each of the three has one value out of range: 12 in the first place, -2 in the second, and
    // 105 at the end, one more than there are cards. They go before the real step, so dropping
    // them must still keep what follows.
    data.stepActions->insert(
        data.stepActions->begin(),
        {StepAction{12, 3, false, 1}, StepAction{0, -2, false, 1}, StepAction{0, 1, false, 105}});
    GamePage::DestroyPage();
    app().RunFrames(1);
    app().ClearLog();
    GamePage::Instance()->Show(true);
    EXPECT_FALSE(app().LogLines().empty());
    // What remains is the stock deal made above: -2 is the stock's code and 10 its cards, one for
    // each column.
    ASSERT_EQ(page()->StepActions->size(), 1u);
    EXPECT_EQ(page()->StepActions->front().ToString(), "-2_-1_10_False");
}

TEST_F(TableTest, ShowingAgainAfterHidingBuildsAFreshPage) {
    Open();
    StartGame(1);
    GamePage* first = page();
    first->Show(false);
    // The page is gone from Existing as soon as Show(false) returns, before any frame runs, so the
    // pointer in first must not be used again.
    EXPECT_EQ(GamePage::Existing(), nullptr);
    EXPECT_FALSE(GamePage::IsGamePageShow);
    app().RunFrames(1);
    GamePage::Instance()->Show(true);
    EXPECT_NE(page(), nullptr);
    // One entry for each column; more would mean that entries of the hidden page had been carried
    // over.
    EXPECT_EQ(page()->CardListAbleToMoveNumber.size(), 10u);
    EXPECT_TRUE(GamePage::IsGamePageShow);
    EXPECT_EQ(BaseGamePage::Current, page());
}

TEST_F(TableTest, TheBackKeyOpensThePauseOnlyWhenTheTableIsIdle) {
    Open();
    // The hook only counts the request and opens no pop-up, so the table stays in front for the
    // next steps.
    CaptureScreens();
    GameData::Instance().playMode = 1;
    GamePage::Instance()->Show(true);
    // The opening deal takes about 3.8 s, so one second in the table is still busy and Back is
    // ignored; 3.5 s later the deal is over.
    app().RunSeconds(1);
    app().Back();
    EXPECT_EQ(pauseShown, 0);
    app().RunSeconds(3.5);
    app().Back();
    EXPECT_EQ(pauseShown, 1);
    // The pause button asks for the same screen, which takes the count from 1 to 2.
    app().Tap(-295, 205 * 450 / 480.f);
    EXPECT_EQ(pauseShown, 2);
}

TEST_F(TableTest, TheUndoAndHintButtonsMakeNoPressSoundOfTheirOwn) {
    Open();
    StartGame(1);
    // Forgets what the opening played, so the counts cover the two presses alone.
    app().ClearSounds();
    app().Press(-355, 205 * 450 / 480.f);
    app().Press(-355, 139 * 450 / 480.f);
    const auto sounds = app().Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "deal_one"), 0);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "button_click"), 0);
}

// Where things lie on the table comes from the screen the game is shown on, never from the
// one it was saved on: a late game saved at one size and continued at another lies exactly
// as the same game saved and continued at that size, its stock and foundation on this
// screen's row.
TEST_F(TableTest, AGameContinuedOnAnotherScreenIsLaidOutForThatScreen) {
    struct Size {
        int width, height;
    };
    // The shapes run from 4:3 (1024x768) over 16:9 to about 2.37:1 (2560x1080), so both narrower
    // and wider screens than 16:9 take part.
    const Size sizes[] = {{1280, 720}, {2560, 1080}, {1024, 768}, {2400, 1080}};
    // Every card's place and drawn size, and the places of the table's own widgets.
    auto picture = [&] {
        std::vector<std::string> out;
        auto add = [&](const std::string& what, engine::Vec3 p, float scale) {
            // Rounding to three or four decimals hides float noise between layouts, and text lines
            // make a difference easy to read.
            char buf[96];
            std::snprintf(buf, sizeof buf, " %.3f %.3f %.4f", p.x, p.y, scale);
            out.push_back(what + buf);
        };
        auto cards = [&](const std::string& what, const GamePage::CardList& list) {
            for (const PokerCard* card : list)
                add(what + " " + CardText(card), card->gameObject()->localPosition,
                    card->gameObject()->localScale.y);
        };
        cards("stock", page()->washedCardsList);
        for (int c = 0; c < 10; ++c)
            cards("column " + std::to_string(c), Col(c));
        cards("foundation", page()->CollectionCardsList_1);
        // Only the places of these widgets are compared, so each gets a constant 1 as its scale.
        for (const char* path :
             {"gameContainerGo/btnResetBackCards", "gameContainerGo/cardCollectionFirst",
              "gameContainerGo/carddealPosition_8"})
            add(path, app().Find(std::string("GamePage/gameContainer/") + path)->localPosition, 1);
        for (const char* path :
             {"btnPopStep", "btnHint", "btnPause", "stepIcon", "highScoreValueNumber"})
            add(path, app().Find(std::string("GamePage/BackContainer/bg/") + path)->localPosition,
                1);
        return out;
    };
    std::vector<std::string> saved;  // a data folder per size, holding the game saved there
    for (const Size& size : sizes) {
        Launch launch;
        launch.width = size.width;
        launch.height = size.height;
        launch.dataDir = MakeTempDir();
        Open(launch);
        ArrangeLateGame();
        app().Pause();
        ASSERT_TRUE(GameData::Instance().IsContinue);
        saved.push_back(launch.dataDir);
    }
    // Every save is continued at every size, the one it was made at included: four saves times
    // four sizes give 16 launches.
    for (std::size_t to = 0; to < std::size(sizes); ++to) {
        const std::string at =
            std::to_string(sizes[to].width) + "x" + std::to_string(sizes[to].height);
        std::vector<std::vector<std::string>> pictures;
        for (std::size_t from = 0; from < saved.size(); ++from) {
            Launch launch;
            launch.width = sizes[to].width;
            launch.height = sizes[to].height;
            launch.dataDir = saved[from];
            Open(launch);
            GamePage::Instance()->Show(true);
            app().RunFrames(2);
            // An exact count guards the comparison below, which two equally empty tables would
            // also pass; 26 is two finished runs of 13.
            ASSERT_EQ(page()->washedCardsList.size(), 20u);
            ASSERT_EQ(page()->CollectionCardsList_1.size(), 26u);
            for (const PokerCard* card : page()->washedCardsList)
                EXPECT_FLOAT_EQ(card->gameObject()->localPosition.y, GamePage::StockY()) << at;
            for (const PokerCard* card : page()->CollectionCardsList_1)
                EXPECT_FLOAT_EQ(card->gameObject()->localPosition.y, GamePage::StockY()) << at;
            pictures.push_back(picture());
        }
        // Compared only after the inner loop, because the reference pictures[to], saved and
        // continued at the same size, is not there until from has reached to.
        for (std::size_t from = 0; from < saved.size(); ++from)
            EXPECT_EQ(pictures[from], pictures[to])
                << "saved at " << sizes[from].width << "x" << sizes[from].height
                << ", continued at " << at;
    }
    app_.reset();
    for (const std::string& dir : saved)
        std::filesystem::remove_all(dir);
}

// Mid-drag, the back key takes the table from under the finger: the run goes home before the
// pause opens, the release under the pop-up moves nothing, and the table resumes at rest,
// also when Resume is tapped while the first finger still holds on.
TEST_F(TableTest, TheBackKeyMidDragSendsTheRunHomeBeforeThePause) {
    // The two passes differ in when the finger lifts: under the open pause, or after the game has
    // resumed.
    for (const bool holdThroughResume : {false, true}) {
        Open();
        Arrange({"s4 S9 S8 S7", "H10", "D5"});
        const PokerCard* head = Col(0)[1];
        const engine::Vec3 at = head->CurentPosition();
        // S9 is partly covered by S8, so the press lands 30 above its centre, on the strip that
        // shows.
        app().Press(at.x, at.y + 30);
        app().Move(at.x + 40, at.y - 30);
        app().Move(at.x + 80, at.y - 90);
        ASSERT_EQ(SelectionText(), "S9 S8 S7");
        app().Back();
        ASSERT_EQ(GameRoot::Instance()->CurPop, PausePop::Instance());
        // The cards are back in their column's list at once, even if they still have to slide home
        // on screen.
        EXPECT_TRUE(page()->SelectedCardsList.empty()) << holdThroughResume;
        EXPECT_EQ(ColumnText(0), "s4 S9 S8 S7");
        if (!holdThroughResume) app().Release(at.x + 80, at.y - 90);
        PausePop::Instance()->OnQuitRelease(nullptr);
        // The finger that began the drag is still down; its later moves and release must neither
        // pick the run up again nor drop it on another column.
        if (holdThroughResume) {
            app().Move(at.x + 120, at.y - 100);
            app().Release(at.x + 120, at.y - 100);
        }
        Settle(0.5);
        EXPECT_EQ(ColumnText(0), "s4 S9 S8 S7") << holdThroughResume;
        EXPECT_EQ(ColumnText(1), "H10");
        // At rest means three things for each card: it lies at its slide's target, has its resting
        // scale, and its depth is below the raised range, where it would be drawn over its
        // neighbours.
        for (const PokerCard* card : Col(0)) {
            EXPECT_EQ(card->gameObject()->localPosition, card->TargetPosByTween)
                << CardText(card) << " rests in its slot";
            EXPECT_FLOAT_EQ(card->gameObject()->localScale.y, card->RestScale().y);
            EXPECT_LT(card->CurrentDepth(), Board::RaisedFloor);
        }
    }
}
