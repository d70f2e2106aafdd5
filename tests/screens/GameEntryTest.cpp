// Into a game and around it: the variant choice, continue, pause and its exits, the new-game
// confirmation, the statistics reset and the king-only prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayerData.h"
#include "screens/ReStartPop.h"
#include "screens/ScreenFixture.h"
#include "shell/GameRoot.h"
#include "table/GamePage.h"

namespace {

// Object paths start at the page or pop-up and name each child down to the button.
const std::string kPause = "GamePage/BackContainer/bg/btnPause";

// Starts each test on the home page of a running app. Tests that need their own data directory
// call Open again with a Launch, which replaces that app.
class EntryTest : public ScreenTest {
  protected:
    void SetUp() override { Open(); }

    // Gathers the suits on the whole board. Clearing bit 0x20 makes an ASCII letter a capital, 's'
    // (0x73) to 'S' (0x53), so face-down and face-up cards of a suit count as one.
    std::set<char> Suits() {
        std::set<char> suits;
        for (const std::string& list : Board())
            for (const std::string& card : Tokens(list))
                suits.insert(static_cast<char>(card[0] & ~0x20));
        return suits;
    }
    std::size_t ColumnSize(int c) { return Col(c).size(); }
};

TEST_F(EntryTest, EachVariantCountsAPlayAndDealsItsDeck) {
    struct Case {
        const char* button;
        int mode;
        // A pointer to member lets one loop read the play counter that belongs to each variant.
        int PlayerData::*played;
        std::set<char> suits;
    };
    const Case cases[] = {
        {"btnScoreModeNoScore", 1, &PlayerData::OnePairPlayCounts, {'S'}},
        {"btnScoreModeStandard", 2, &PlayerData::TwoPairsPlayCounts, {'S', 'H'}},
        {"btnScoreModeVegas", 3, &PlayerData::FourPairsPlayCounts, {'S', 'H', 'C', 'D'}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        PlayerData& p = PlayerData::Instance();
        // Compared as a difference, because the loop runs in one app and the record may already
        // hold plays.
        const int before = p.*c.played;
        GameData::Instance().IsContinue = true;  // a saved game is given up for the new one
        TapObj("HomePage/bg/btnNewGame");
        TapObj(std::string("ModeSelectPop/bg/") + c.button);
        // Long enough for the opening deal to end; the state must read Playing afterwards.
        app().RunSeconds(4.5);
        EXPECT_EQ(GameData::Instance().playMode, c.mode);
        EXPECT_EQ(p.*c.played, before + 1);
        EXPECT_FALSE(GameData::Instance().IsContinue);
        EXPECT_EQ(Page(), "GamePage");
        EXPECT_TRUE(Pops().empty());
        EXPECT_EQ(Layer(), "UI");
        EXPECT_EQ(GameData::Instance().state, GameState::Playing);
        // Four columns of six and six of five take 54 of the 104 cards, leaving 50, enough for
        // five deals.
        EXPECT_EQ(page()->washedCardsList.size(), 50u);
        for (int col = 0; col < 10; ++col)
            EXPECT_EQ(ColumnSize(col), col < 4 ? 6u : 5u) << col;
        EXPECT_EQ(Suits(), c.suits);
        // Leaving through the pause brings back the home page, where the next round looks for its
        // button.
        TapObj(kPause);
        TapObj("PausePop/bg/btnSaveAndExit");
        EXPECT_EQ(Page(), "HomePage");
    }
}

TEST_F(EntryTest, BackFromTheVariantChoiceChangesNothing) {
    // A copy rather than a reference, so that a change to the live record would show up against
    // it.
    const PlayerData before = PlayerData::Instance();
    TapObj("HomePage/bg/btnNewGame");
    TapObj("ModeSelectPop/bg/btnLeftGo");
    EXPECT_EQ(Page(), "HomePage");
    EXPECT_TRUE(Shown("HomePage"));
    EXPECT_TRUE(Pops().empty());
    TapObj("HomePage/bg/btnNewGame");
    // The back key has to do the same as the arrow button above.
    app().Back();
    EXPECT_TRUE(Shown("HomePage"));
    EXPECT_TRUE(Pops().empty());
    EXPECT_EQ(Layer(), "UI");
    EXPECT_EQ(PlayerData::Instance().OnePairPlayCounts, before.OnePairPlayCounts);
    EXPECT_EQ(PlayerData::Instance().TwoPairsPlayCounts, before.TwoPairsPlayCounts);
    EXPECT_EQ(PlayerData::Instance().FourPairsPlayCounts, before.FourPairsPlayCounts);
    // Opening the variant choice must not build a table; that waits until a variant is picked.
    EXPECT_EQ(GamePage::Existing(), nullptr);
}

TEST_F(EntryTest, SaveAndExitThenContinueRestoresTheBoardAlsoAfterARelaunch) {
    // A directory of its own lets the second Open below find what the first app stored, and keeps
    // other tests' records out.
    Launch l;
    l.dataDir = MakeTempDir();
    Open(l);
    NewGameFromHome(2);
    // A deal makes the board differ from a fresh one, so restoring it cannot be mistaken for
    // dealing anew.
    TapStock();
    app().RunSeconds(2);
    const auto board = Board();
    ASSERT_EQ(page()->washedCardsList.size(), 40u);
    const int score = GameData::Instance().score;

    TapObj(kPause);
    EXPECT_EQ(Pops(), Names{"PausePop"});
    EXPECT_FALSE(Shown("GamePage")) << "the table is hidden behind the pause";
    TapObj("PausePop/bg/btnSaveAndExit");
    EXPECT_EQ(Page(), "HomePage");
    // The page is gone after the exit, so the board compared below must have been rebuilt from the
    // saved game.
    EXPECT_EQ(GamePage::Existing(), nullptr);
    EXPECT_TRUE(GameData::Instance().IsContinue);
    EXPECT_TRUE(Shown("HomePage/bg/btnContinue"));

    TapObj("HomePage/bg/btnContinue");
    app().RunSeconds(1);
    EXPECT_FALSE(Shown("HomePage"));
    EXPECT_EQ(Page(), "GamePage");
    EXPECT_EQ(Board(), board);
    EXPECT_EQ(GameData::Instance().state, GameState::Playing);
    // The page keeps its own score beside GameData's, and it has to be restored as well.
    EXPECT_EQ(page()->score, score);

    // No exit through the pause this time: being sent away must itself be enough to store the
    // game. Opening with the same launch data then stands for a restart.
    app().Pause();  // the app is sent away mid-game
    Open(l);
    EXPECT_EQ(Page(), "HomePage");
    EXPECT_TRUE(GameData::Instance().IsContinue);
    TapObj("HomePage/bg/btnContinue");
    app().RunSeconds(1);
    EXPECT_EQ(Board(), board);
    // The app goes first, since it works in the directory removed next.
    app_.reset();
    std::filesystem::remove_all(l.dataDir);
}

TEST_F(EntryTest, PauseResumesByButtonAndByTheBackKeyInEveryGame) {
    NewGameFromHome(1);
    // The second round repeats the checks on a newly built page, which catches a pause pop-up
    // still tied to the page it first opened over.
    for (int game = 0; game < 2; ++game) {
        SCOPED_TRACE(game);
        TapObj(kPause);
        EXPECT_EQ(Pops(), Names{"PausePop"});
        EXPECT_FALSE(Shown("GamePage"));
        TapObj("PausePop/bg/btnResume");
        EXPECT_TRUE(Pops().empty());
        EXPECT_TRUE(Shown("GamePage"));
        EXPECT_TRUE(GamePage::IsGamePageShow);

        app().Back();  // the table's back key pauses
        EXPECT_EQ(Pops(), Names{"PausePop"}) << "opened, and not closed by the same press";
        BackAndSettle();
        EXPECT_TRUE(Pops().empty()) << "the back key resumes";
        EXPECT_TRUE(Shown("GamePage"));
        EXPECT_EQ(Layer(), "UI");
        // The table is active again by now. Two more frames give it the chance to see the same
        // back press and wrongly open the pause.
        app().RunFrames(2);
        EXPECT_TRUE(Pops().empty()) << "and the same press does not pause again";

        // A second game on a page built after the pause pop-up.
        TapObj(kPause);
        TapObj("PausePop/bg/btnNewGame");
        TapObj("NewGamePop/bg/btnOk");
        app().RunSeconds(4.5);
    }
}

TEST_F(EntryTest, ReplayDealsTheSameDeckAndEndsTheStreak) {
    NewGameFromHome(2);
    const auto deal = Board();
    // The taps may move cards, so the replay has to restore the deal rather than find it
    // untouched.
    TapCard(Col(3).back());
    TapCard(Col(7).back());
    app().RunSeconds(1);
    // Set above zero so that the reset to 0 can be seen.
    PlayerData::Instance().TwoPairsWinningStreak = 3;
    const int played = PlayerData::Instance().TwoPairsPlayCounts;
    // Kept to tell a page that deals again from a newly built one.
    GamePage* before = page();

    TapObj(kPause);
    TapObj("PausePop/bg/btnReplay");
    EXPECT_TRUE(Pops().empty());
    EXPECT_EQ(page(), before) << "the same page deals again";
    EXPECT_TRUE(Shown("GamePage"));
    app().RunSeconds(4.5);
    EXPECT_EQ(Board(), deal);
    // A replay counts as another play and gives up the running game, which ends the streak. A
    // confirmed new game also adds a play but leaves the streak alone.
    EXPECT_EQ(PlayerData::Instance().TwoPairsPlayCounts, played + 1);
    EXPECT_EQ(PlayerData::Instance().TwoPairsWinningStreak, 0);
    EXPECT_EQ(GameData::Instance().score, 500);
}

TEST_F(EntryTest, NewGameNeedsConfirmationAndKeepsTheStreak) {
    NewGameFromHome(3);
    const auto deal = Board();
    PlayerData::Instance().FourPairsWinningStreak = 2;
    const int played = PlayerData::Instance().FourPairsPlayCounts;
    GamePage* before = page();

    TapObj(kPause);
    TapObj("PausePop/bg/btnNewGame");
    EXPECT_EQ(Pops(), Names{"NewGamePop"});
    TapObj("NewGamePop/bg/btnCancel");
    EXPECT_EQ(Pops(), Names{"PausePop"}) << "cancel returns to the pause";
    EXPECT_FALSE(Shown("GamePage"));
    TapObj("PausePop/bg/btnNewGame");
    // One press closes the confirmation alone; the pause below it must not take the same press and
    // resume.
    app().Back();
    EXPECT_EQ(Pops(), Names{"PausePop"}) << "so does the back key";
    EXPECT_FALSE(Shown("GamePage"));
    // Neither way of declining may count a play.
    EXPECT_EQ(PlayerData::Instance().FourPairsPlayCounts, played);

    TapObj("PausePop/bg/btnNewGame");
    TapObj("NewGamePop/bg/btnOk");
    EXPECT_TRUE(Pops().empty());
    EXPECT_EQ(Layer(), "UI");
    EXPECT_NE(page(), before) << "a fresh page";
    app().RunSeconds(4.5);
    EXPECT_EQ(GameData::Instance().playMode, 3);
    EXPECT_EQ(PlayerData::Instance().FourPairsPlayCounts, played + 1);
    EXPECT_EQ(PlayerData::Instance().FourPairsWinningStreak, 2);
    EXPECT_EQ(page()->washedCardsList.size(), 50u);
    // Unlike a replay, a new game shuffles, so the layout must differ from the first.
    EXPECT_NE(Board(), deal);
}

TEST_F(EntryTest, MusicAndSoundSwitchesActAtOnceAndShowTheirState) {
    NewGameFromHome(1);
    // The steps below flip the switch, so they make sense only if music starts out on.
    ASSERT_TRUE(CommonSetting::Instance().IsMusic);
    TapObj(kPause);
    EXPECT_EQ(SpriteName("PausePop/bg/btnMusic/_buttonGo"), "btn_music");
    TapObj("PausePop/bg/btnMusic");
    EXPECT_FALSE(CommonSetting::Instance().IsMusic);
    EXPECT_FALSE(GameRoot::Instance()->AudioManager->isPlaying());
    EXPECT_EQ(SpriteName("PausePop/bg/btnMusic/_buttonGo"), "btn_music_off");
    TapObj("PausePop/bg/btnSound");
    EXPECT_FALSE(CommonSetting::Instance().IsSound);
    EXPECT_EQ(SpriteName("PausePop/bg/btnSound/_buttonGo"), "btn_sound_off");
    // Drops the sounds made so far, so that anything heard next comes from the resume button.
    app().ClearSounds();
    TapObj("PausePop/bg/btnResume");
    EXPECT_TRUE(app().Sounds().empty()) << "sound effects are off";

    // A reopened pop-up must draw its switches from the settings, and the home page's setting
    // pop-up has to agree with it.
    TapObj(kPause);
    EXPECT_EQ(SpriteName("PausePop/bg/btnMusic/_buttonGo"), "btn_music_off");
    TapObj("PausePop/bg/btnSaveAndExit");
    TapObj("HomePage/bg/btnSetting");
    EXPECT_EQ(SpriteName("SettingPop/bg/btnMusic/_buttonGo"), "btn_music_off");
    EXPECT_EQ(SpriteName("SettingPop/bg/btnSound/_buttonGo"), "btn_sound_off");
    TapObj("SettingPop/bg/btnMusic");
    EXPECT_TRUE(CommonSetting::Instance().IsMusic);
    // Switching on restarts the music at once, without waiting for a page change.
    EXPECT_TRUE(GameRoot::Instance()->AudioManager->isPlaying());
    EXPECT_EQ(SpriteName("SettingPop/bg/btnMusic/_buttonGo"), "btn_music");
}

TEST_F(EntryTest, SettingsChooseTheCardBackOnPressAndReturnHome) {
    TapObj("HomePage/bg/btnSetting");
    EXPECT_EQ(GameData::Instance().cardback, GamePageCardBack::Yellow);
    EXPECT_EQ(SpriteName("SettingPop/bg/firstCardBack/_buttonGo"), "bg_choseback");
    EXPECT_EQ(SpriteName("SettingPop/bg/secondCardBack/_buttonGo"), "");
    app().ClearSounds();
    // Press and release are sent apart so that the state between them can be checked; a tap would
    // hide whether the choice falls on press or on release.
    const engine::Vec3 second = Pos("SettingPop/bg/secondCardBack");
    app().Press(second.x, second.y);
    EXPECT_EQ(GameData::Instance().cardback, GamePageCardBack::Red) << "chosen on press";
    EXPECT_EQ(SpriteName("SettingPop/bg/secondCardBack/_buttonGo"), "bg_choseback");
    EXPECT_EQ(SpriteName("SettingPop/bg/firstCardBack/_buttonGo"), "");
    EXPECT_EQ(app().Sounds(), Names{"deal_one"});
    app().Release(second.x, second.y);
    TapObj("SettingPop/bg/firstCardBack");
    EXPECT_EQ(GameData::Instance().cardback, GamePageCardBack::Yellow);

    // Written straight into the data, past the pop-up's buttons. The frame seen after reopening is
    // therefore the one left from the Yellow choice.
    GameData::Instance().cardback = GamePageCardBack::Blue;
    TapObj("SettingPop/bg/btnRightGo");
    EXPECT_EQ(Page(), "HomePage");
    EXPECT_TRUE(Shown("HomePage"));
    TapObj("HomePage/bg/btnSetting");
    EXPECT_EQ(SpriteName("SettingPop/bg/firstCardBack/_buttonGo"), "bg_choseback")
        << "a back without a frame leaves the frames as they were";
    app().Back();
    EXPECT_TRUE(Shown("HomePage"));
    EXPECT_TRUE(Pops().empty());
}

TEST_F(EntryTest, ResetWipesTheStatisticsOnlyWhenConfirmed) {
    // The reference stays in use across the reset, so the checks below read the live record.
    PlayerData& p = PlayerData::Instance();
    p.OnePairPlayCounts = 5;
    p.OnePairWonCounts = 2;
    p.OnePairBestTime = 100;
    p.TwoPairsHighScore = 800;
    // Cancel first, then the back key, and last the confirming button. The first two must leave
    // the count at 5.
    TapObj("HomePage/bg/titlebg/statisticsBoard/btnReset");
    TapObj("ResetPop/bg/btnCancel");
    EXPECT_EQ(p.OnePairPlayCounts, 5);
    TapObj("HomePage/bg/titlebg/statisticsBoard/btnReset");
    app().Back();
    EXPECT_TRUE(Pops().empty());
    EXPECT_EQ(p.OnePairPlayCounts, 5);

    const std::string board = "HomePage/bg/titlebg/statisticsBoard/";
    // The tab is chosen before the reset and must show 5, so that the 0 expected later proves the
    // open board was redrawn.
    TapObj(board + "OneCard/OneCard");
    ASSERT_EQ(LabelText(board + "contentGamePlayCountUILabel"), "5");
    TapObj("HomePage/bg/titlebg/statisticsBoard/btnReset");
    TapObj("ResetPop/bg/btnReset");
    EXPECT_TRUE(Pops().empty());
    EXPECT_EQ(p.OnePairPlayCounts, 0);
    EXPECT_EQ(p.TwoPairsHighScore, 0);
    // The board the player looks at shows the reset at once.
    EXPECT_EQ(LabelText(board + "contentGamePlayCountUILabel"), "0");
    EXPECT_EQ(LabelText(board + "contentBestTimeUILabel"), "");
    EXPECT_NE(LabelText(board + "OneCard/OneCard").find("\n0%"), std::string::npos);
    // With no plays the win rate would divide by zero; each tab must show 0% instead. The best
    // time stays blank, since 0 would read as a record.
    for (const char* tab : {"OneCard", "ThreeCard", "FourCard"}) {
        TapObj(board + tab + "/" + tab);
        EXPECT_EQ(LabelText(board + "contentGamePlayCountUILabel"), "0") << tab;
        EXPECT_EQ(LabelText(board + "contentHighScoreUILabel"), "0") << tab;
        EXPECT_EQ(LabelText(board + "contentBestTimeUILabel"), "") << tab;
        EXPECT_NE(LabelText(board + tab + "/" + tab).find("\n0%"), std::string::npos) << tab;
    }
}

TEST_F(EntryTest, ARefusedStockDealExplainsItselfAndReturnsToTheTable) {
    // Column 0 is empty while column 1 has two cards, so a card could be moved over and the deal
    // is refused.
    Arrange({"", "s5 S6", "S9", "H9", "S3", "H3", "S4", "H4", "SK", "HK"},
            "S2 S2 S2 S2 S2 S2 S2 S2 S2 S2");
    TapStock();
    EXPECT_EQ(Pops(), Names{"PromptOnlyKingCanMovePop"});
    EXPECT_EQ(Layer(), "POP");
    EXPECT_EQ(page()->washedCardsList.size(), 10u) << "nothing was dealt";
    EXPECT_EQ(app().Get<engine::Panel>("PromptOnlyKingCanMovePop")->sortingOrder, 1);
    TapObj("PromptOnlyKingCanMovePop/bg/btnOK");
    EXPECT_TRUE(Pops().empty());
    EXPECT_EQ(Layer(), "UI");
    EXPECT_TRUE(Shown("GamePage"));

    TapStock();
    EXPECT_EQ(Pops(), Names{"PromptOnlyKingCanMovePop"});
    BackAndSettle();
    EXPECT_TRUE(Pops().empty());
    // Time for the uncovered table to react to that same press, which must not reach it.
    app().RunFrames(2);
    EXPECT_TRUE(Pops().empty()) << "the back key that closed it does not pause the game";
}

// The confirmation shown and grown in, counting the runs of its action.
ReStartPop* ShowReStartPop(HeadlessApp& app, int& runs) {
    // The action holds a reference to the caller's counter, so the counter must outlive any close
    // by Ok. The wait of 0.3 s covers the growth, so callers get a pop-up at full size.
    ReStartPop* pop = ReStartPop::Instance();
    pop->OkAction = [&runs] { ++runs; };
    pop->Show(true);
    app.RunSeconds(0.3);
    return pop;
}

// Built on ScreenTest itself, so it has to open the app first.
TEST_F(ScreenTest, ReStartPopRunsItsActionOnlyAfterAnOkClose) {
    Open();
    int runs = 0;
    ReStartPop* pop = ShowReStartPop(app(), runs);
    EXPECT_FLOAT_EQ(app().Find("ReStartPop/bg")->localScale.x, 1) << "grown in";
    TapObj("ReStartPop/bg/btnOk");
    // Ok only starts the shrink: the action waits for its end, and until then the pop-up still
    // counts as open.
    EXPECT_EQ(runs, 0) << "not before the shrink has ended";
    EXPECT_EQ(Pops(), Names{"ReStartPop"});
    app().RunSeconds(0.3);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(Pops().empty());

    // The action is still set from the first showing, so a cancel or back that ran it would raise
    // the count to 2.
    pop->Show(true);
    app().RunSeconds(0.3);
    TapObj("ReStartPop/bg/btnCancel");
    app().RunSeconds(0.3);
    pop->Show(true);
    app().RunSeconds(0.3);
    BackAndSettle();
    app().RunSeconds(0.3);
    EXPECT_EQ(runs, 1) << "cancel and back never run it";
    EXPECT_TRUE(Pops().empty());
}

TEST_F(ScreenTest, ReStartPopShownAgainWhileItShrinksStaysOpenAtFullSize) {
    Open();
    int runs = 0;
    ReStartPop* pop = ShowReStartPop(app(), runs);
    TapObj("ReStartPop/bg/btnOk");
    app().RunSeconds(0.1);  // halfway through the shrink
    // Showing it again must call off the shrink under way together with the Ok action waiting at
    // its end.
    pop->Show(true);
    // Outlasts both the rest of the old shrink and the new growth, so a late close would show
    // here.
    app().RunSeconds(0.5);
    EXPECT_EQ(Pops(), Names{"ReStartPop"}) << "the old shrink does not close the new showing";
    EXPECT_FLOAT_EQ(app().Find("ReStartPop/bg")->localScale.x, 1);
    // The earlier Ok is void: its action does not run once the pop-up has been shown anew.
    EXPECT_EQ(runs, 0);
}

}  // namespace
