// The keyboard of a desktop or a browser, pressed as a player does: each key does what its
// button or tap does, only when that would be taken, and nothing at all on a phone.
#include <gmock/gmock.h>

#include <algorithm>

#include "data/GameData.h"
#include "data/PlayerData.h"
#include "screens/HelpPop.h"
#include "screens/ScreenFixture.h"
#include "table/GameConfig.h"

namespace {

// Tests call Play once to lay out a known table and then Press for each key. Digits on the
// keyboard count from 1 but the column helpers count from 0, so key 3 acts on column 2.
class KeyboardTest : public ScreenTest {
  protected:
    // Column 2 holds a run that fits column 5 but not column 8; column 3 is empty.
    void Play(bool keyboard = true,
              const std::array<std::string, 10>& columns = {"D2", "D3", "s3 H9", "", "D5", "S10",
                                                            "D6", "D7", "S4", "C8"}) {
        Launch launch;
        launch.keyboard = keyboard;
        Open(launch);
        // The table is laid out directly and not reached through the home page's buttons, so that
        // page is hidden by hand.
        if (engine::GameObject* home = app().Find("HomePage")) home->SetActive(false);
        // The stock holds ten cards, exactly one row. They are dealt from the end of the list, so
        // SJ lands on column 0. A small suit letter marks a card lying face down.
        Arrange(columns, "s2 s3 s4 s5 s6 s7 s8 s9 s10 sJ", 0);
        app().ClearSounds();
    }
    // A true result from Key does not mean that the key did anything: the tests of a busy table
    // and of a phone send ignored keys through here too. The wait lets a move finish before the
    // next key, which would otherwise be refused.
    void Press(const std::string& key) {
        ASSERT_TRUE(app().Key(key)) << key;
        Settle(0.6);
    }
    // Looks through all sounds since the last ClearSounds, so it does not tell which key made one.
    bool Played(const std::string& sound) {
        const auto s = app().Sounds();
        return std::find(s.begin(), s.end(), sound) != s.end();
    }
};

}  // namespace

TEST_F(KeyboardTest, ADigitLiftsAColumnsRunAndAnotherDropsItThere) {
    Play();
    Press("3");
    EXPECT_EQ(SelectionText(), "H9");
    const PokerCard* h9 = page()->SelectedCardsList.front();
    EXPECT_GT(h9->CurrentDepth(), 350) << "a lifted run shows lifted";
    EXPECT_EQ(h9->gameObject()->localScale, GameConfig::CardSelectScale);
    EXPECT_TRUE(Played("select"));
    // The nine goes on the ten in column 5. The three it leaves behind turns face up, and both
    // changes together count as one step for undo.
    Press("6");
    EXPECT_EQ(ColumnText(5), "S10 H9");
    EXPECT_EQ(ColumnText(2), "S3");
    EXPECT_EQ(SelectionText(), "");
    EXPECT_TRUE(Played("put"));
    EXPECT_EQ(page()->StepActions->size(), 1u);
}

TEST_F(KeyboardTest, TheSameDigitPutsTheRunBackAndAMisfitLiftsThatColumnInstead) {
    Play();
    Press("3");
    Press("3");
    EXPECT_EQ(SelectionText(), "");
    EXPECT_EQ(ColumnText(2), "s3 H9");
    Press("3");
    Press("9");  // a 9 does not go on a 4: column 9's run is lifted instead, as a tap does
    EXPECT_EQ(ColumnText(2), "s3 H9");
    EXPECT_EQ(SelectionText(), "S4");
    Press("4");  // an empty column takes anything
    EXPECT_EQ(ColumnText(3), "S4");
    EXPECT_EQ(ColumnText(8), "");
    Press("0");  // the tenth column
    EXPECT_EQ(SelectionText(), "C8");
    // Column 3 now holds the S4 put there above, so the C8 is a misfit: it stays in its own column
    // and the S4 is lifted in its place.
    Press("4");
    EXPECT_EQ(ColumnText(9), "C8") << "an 8 does not go on a 4";
    EXPECT_EQ(SelectionText(), "S4");
}

TEST_F(KeyboardTest, UndoHintDealAndTheirLookalikes) {
    // Unlike in the default layout, column 3 has a card here, so the row is dealt onto ten filled
    // columns.
    Play(true, {"D2", "D3", "s3 H9", "D4", "D5", "S10", "D6", "D7", "S4", "C8"});
    Press("3");
    Press("6");
    ASSERT_EQ(ColumnText(5), "S10 H9");
    // Neither a bare z nor Ctrl+Shift+Z may touch the move just made.
    Press("z");
    Press("ctrl+shift+z");
    EXPECT_EQ(ColumnText(5), "S10 H9") << "only Ctrl+Z undoes";
    Press("ctrl+z");
    EXPECT_EQ(ColumnText(5), "S10");
    EXPECT_TRUE(page()->StepActions->empty());
    Press("3");
    Press("6");
    // A second key for undo, as d below is a second key for the deal.
    Press("backspace");
    EXPECT_EQ(ColumnText(2), "s3 H9") << "the uncovered card turns down again";

    Press("h");
    EXPECT_TRUE(page()->MaskShown(page()->maskForCheck));
    EXPECT_TRUE(Played("hint"));
    // The hint needs time to end, as the table takes no keys while it is busy.
    Settle(1);
    Press("space");
    EXPECT_EQ(page()->washedCardsList.size(), 0u);
    EXPECT_EQ(ColumnText(0), "D2 SJ") << "a row was dealt";
    Settle(0.5);  // the deal's removal check is still to come
    Press("ctrl+z");
    EXPECT_EQ(page()->washedCardsList.size(), 10u);
    Press("d");
    EXPECT_EQ(page()->washedCardsList.size(), 0u);
}

TEST_F(KeyboardTest, PPausesAndResumesNAsksForANewGameAndF1OpensTheHelpOverTheTable) {
    Play();
    // Compared after each pop-up closes: opening and leaving them must not move a card.
    const auto board = Board();
    Press("p");
    EXPECT_EQ(Pops(), Names{"PausePop"});
    Press("h");
    EXPECT_FALSE(page()->MaskShown(page()->maskForCheck)) << "no table key behind a pop-up";
    Press("p");
    EXPECT_EQ(Pops(), Names{});
    EXPECT_TRUE(Shown("GamePage"));

    Press("n");
    EXPECT_EQ(Pops(), Names{"NewGamePop"});
    EXPECT_FALSE(Shown("GamePage"));
    TapObj("NewGamePop/bg/btnCancel");
    EXPECT_EQ(Pops(), Names{}) << "cancelling returns to the table, not to the pause";
    EXPECT_TRUE(Shown("GamePage"));
    EXPECT_EQ(Board(), board);

    Press("f1");
    EXPECT_EQ(Pops(), Names{"HelpPop"});
    EXPECT_FALSE(Shown("GamePage"));
    BackAndSettle();
    Settle(0.3);
    EXPECT_EQ(Pops(), Names{});
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_TRUE(Shown("GamePage"));
    EXPECT_EQ(Board(), board);

    // Read before the new game, as confirming it counts one more game played.
    const int played = PlayerData::Instance().OnePairPlayCounts;
    Press("n");
    TapObj("NewGamePop/bg/btnOk");
    // Long enough for the whole deal to run. Of the 104 cards 54 go to the columns, which leaves
    // 50 in the stock.
    Settle(4.5);
    EXPECT_EQ(PlayerData::Instance().OnePairPlayCounts, played + 1);
    EXPECT_EQ(Pops(), Names{});
    EXPECT_EQ(page()->washedCardsList.size(), 50u) << "a new deal";

    Press("escape");  // the back key, as before
    EXPECT_EQ(Pops(), Names{"PausePop"});
}

TEST_F(KeyboardTest, KeysWaitForTheTableAsItsButtonsDo) {
    Play();
    // The mask is raised by hand, so the table stays busy for as long as the keys are tried.
    page()->SetMaskShown(page()->maskForDealCard, true);  // a deal or a step under way
    for (const char* key : {"3", "h", "space", "p", "n", "f1", "ctrl+z"})
        Press(key);
    EXPECT_EQ(SelectionText(), "");
    EXPECT_EQ(page()->washedCardsList.size(), 10u);
    EXPECT_EQ(Pops(), Names{});
    EXPECT_FALSE(page()->MaskShown(page()->maskForCheck));
}

TEST_F(KeyboardTest, OnAPhoneNoKeyButBackActsAndTheHelpListsNoKeys) {
    Play(/*keyboard=*/false);
    for (const char* key : {"3", "h", "space", "p", "n", "f1"})
        Press(key);
    EXPECT_EQ(SelectionText(), "");
    EXPECT_EQ(page()->washedCardsList.size(), 10u);
    EXPECT_EQ(Pops(), Names{});
    Press("escape");
    EXPECT_EQ(Pops(), Names{"PausePop"});
    // F1 opens nothing on a phone, so the page is shown directly. The picture of the keys must not
    // exist there at all, not merely be hidden.
    HelpPop::Instance()->Show(true);
    EXPECT_FALSE(app().Find("HelpPop/bg/introductionPanelGo/PartOne/PartTwotext"));
}

TEST_F(KeyboardTest, TheHelpsRulesEndWithTheKeysAndF1OpensItFromHome) {
    Open();
    Press("f1");
    EXPECT_EQ(Pops(), Names{"HelpPop"});
    HelpPop::Instance()->OnTipsRelease();
    const std::string part = "HelpPop/bg/introductionPanelGo/PartOne/";
    ASSERT_TRUE(Shown(part + "PartTwotext"));
    EXPECT_EQ(SpriteName(part + "PartTwotext"), "help_keys");
    // Below the rules, and reached by scrolling: the content reaches that far down.
    EXPECT_LT(Pos(part + "PartTwotext").y, Pos(part + "PartOnetext").y - 1009);
    BackAndSettle();
    Settle(0.3);
    EXPECT_EQ(Page(), "HomePage");
}
