// Draws the screens of the game into PNGs, through the headless app: the table of each
// variant mid-game (a lifted run, a hint, a column of 20 cards, a late game with columns of
// up to 36 cards), the home page, the help's
// rules and every pop-up, at 16:9 and 21:9; the table, home, win and help pages also at
// 20:9 and 4:3. The options page, the help's keys and the table with each option that shows
// at 16:9 and 20:9, the left-handed table from 4:3 to 21:9.
//   fennick_screenshots OUT_DIR
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "data/CommonSetting.h"
#include "data/GameData.h"
#include "data/PlayOptions.h"
#include "data/PlayerData.h"
#include "engine/ui/ScrollView.h"
#include "screens/GameOverPop.h"
#include "screens/HelpPop.h"
#include "screens/HomePage.h"
#include "screens/ModeSelectPop.h"
#include "screens/OptionsPop.h"
#include "screens/PausePop.h"
#include "screens/PromptOnlyKingCanMovePop.h"
#include "screens/ReStartPop.h"
#include "screens/WinPop.h"
#include "shell/GameRoot.h"
#include "support/HeadlessApp.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"

namespace fs = std::filesystem;

namespace {

// Ties the picture names of one app to one folder and size. A failed write is counted and the run
// goes on, so one bad path does not cost the other pictures. It holds the app by reference, so it
// must not outlive it, and the count has to be read before the block ends.
struct Shooter {
    HeadlessApp& app;
    // Built by the callers as "_1280x720", which keeps the same screen at two sizes from landing
    // in one file.
    std::string dir, suffix;
    int failures = 0;
    void Shot(const std::string& name) {
        const std::string path = dir + "/" + name + suffix + ".png";
        if (!app.Screenshot(path)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
};

// The seed is the same for every launch. The data folder is the caller's, so that a second app can
// start from what the first one saved.
HeadlessApp::Options At(int w, int h, const std::string& data) {
    HeadlessApp::Options o;
    o.width = w;
    o.height = h;
    o.seed = 11;
    o.dataDir = data;
    return o;
}

// Plays hinted moves and a few stock deals so the table looks like a game in progress.
void PlayALittle(HeadlessApp& app, GamePage& p, int moves) {
    // Runs 12 frames, then up to 60 rounds of 3 while the page is busy. The cap of 192 frames
    // keeps a page that stays busy from hanging the tool.
    auto wait = [&] {
        app.RunFrames(12);
        for (int i = 0; i < 60 && p.IsBusy(); ++i)
            app.RunFrames(3);
    };
    for (int i = 0; i < moves; ++i) {
        // With 24 moves this is turns 4, 9, 14 and 19. Once the stock is down to 20 cards those
        // turns fall through to a hint, so cards are left in it for GrowAColumn.
        if (i % 5 == 4 && p.washedCardsList.size() > 20) {
            p.ClickCardBackToOpen(nullptr);
            wait();
            continue;
        }
        p.checkHint = false;
        p.OperateHint();
        // No hint means the turn is spent without a move. The loop still ends, as it counts turns
        // and not moves.
        if (p.HintObjList.empty()) continue;
        // Goes round the hints by turn number instead of always taking the first: with 3 hints,
        // turns 0, 1, 2 and 3 take hints 0, 1, 2 and 0.
        const HintObj h = p.HintObjList[static_cast<std::size_t>(i) % p.HintObjList.size()];
        if (p.Column(h.From) && !p.Column(h.From)->empty()) {
            // Stands in for a press and release by hand. The column is set before the card is
            // handed over, and the release follows only if the page did lift something.
            p.SelectedCardColumn = h.From;
            p.OnPlayerSelected(p.Column(h.From)->back());
            if (!p.SelectedCardsList.empty()) p.OnPlayerReleased(-1, h.To);
        }
        // Puts back whatever is still in hand, so that the next turn starts with nothing lifted.
        p.CancelSelectedCardList(true);
        wait();
    }
}

// Lifts the longest movable run on the table.
void LiftARun(HeadlessApp& app, GamePage& p) {
    int best = -1, length = 0;
    for (int c = 0; c < 10; ++c) {
        // AbleToMove gives the index where the movable run starts, so a column of 8 with its run
        // from index 5 counts 3. The strict comparison below keeps the leftmost of equally long
        // runs.
        const int n = static_cast<int>(p.Column(c)->size()) - p.AbleToMove(c);
        if (!p.Column(c)->empty() && n > length) best = c, length = n;
    }
    if (best < 0) return;
    p.SelectedCardColumn = best;
    // The run stays in hand for the picture; callers put it back with CancelSelectedCardList
    // before they go on.
    p.OnPlayerSelected(p.Column(best)->back());
    app.RunSeconds(0.3);
}

// Deals stock cards face up onto column `c` until it holds 20, the last ones a run of one
// suit where the stock has the ranks: the longest column a game is likely to show.
void GrowAColumn(HeadlessApp& app, GamePage& p, int c) {
    GamePage::CardList& column = *p.Column(c);
    // The rank looked for next, 0 until the search begins. Sizes 8 to 19 are twelve steps, so it
    // goes from 12 down to 1 at most and never gets back to 0.
    int want = 0;
    while (column.size() < 20 && !p.washedCardsList.empty()) {
        auto& stock = p.washedCardsList;
        // The default is the last card of the stock. It is also what the column gets when no spade
        // of the wanted rank is left, which breaks the run but still fills the column.
        auto pick = stock.end() - 1;
        if (column.size() >= 8) {
            want = want ? want - 1 : 12;
            // There is no break, so of two matching spades the one nearer the end of the stock is
            // taken.
            for (auto it = stock.begin(); it != stock.end(); ++it)
                if ((*it)->CardNumber == want && (*it)->CardSuit == Suit::Spade) pick = it;
        }
        // The pointer is copied out first, because erasing makes the iterator invalid. The card
        // itself only changes lists.
        PokerCard* card = *pick;
        stock.erase(pick);
        card->CardColumn = c;
        // Index and depth are both taken from the size before the card is added. Depths go up by 5
        // a card: 5 for the first, 10 for the second, 100 for the twentieth.
        card->CardIndex = static_cast<int>(column.size());
        card->IsInGamePool = true;
        if (card->CardBackBoxCollider2D) card->CardBackBoxCollider2D->SetEnabled(false);
        card->SetIsBack(false);
        card->SetCurrentDepth(5 * static_cast<int>(column.size()) + 5);
        column.push_back(card);
    }
    // The lists were changed directly and not through a move of the page, so the stock and the
    // column are both refreshed before any frame is drawn.
    p.RefreshWashedCardListCollider();
    p.RefreshColumnInfo(c, true);
    app.RunSeconds(0.5);
}

// A late game with the stock empty and every card face up, six runs home: the Finish
// button shows once the solver has found the way.
void FinishBoard(HeadlessApp& app, GamePage& p) {
    // The lifted run goes back first, so that no card is still in hand when the lists are emptied.
    p.CancelSelectedCardList(true);
    p.CheckEffectSetFalse();
    p.ClearLists();
    p.StepActions->clear();
    app.RunFrames(1);
    // Two spade runs cut over eight columns, first card first: 3+3+3+4 and 4+4+3+2 cards, 13 each.
    // With the 78 on the foundation that makes 104.
    const char* const columns[] = {"K Q J",   "10 9 8", "7 6 5", "4 3 2 1", "K Q J 10",
                                   "9 8 7 6", "5 4 3",  "2 1",   "",        ""};
    for (int c = 0; c < 10; ++c) {
        std::istringstream in(columns[c]);
        for (std::string t; in >> t;) {
            // Only K, Q and J are letters here; an ace has to be written 1, since std::stoi throws
            // on a letter.
            const int rank = t == "K" ? 13 : t == "Q" ? 12 : t == "J" ? 11 : std::stoi(t);
            PokerCard* card = p.MakeCard(Suit::Spade, rank);
            card->IsInGamePool = true;
            card->CardColumn = c;
            card->CardIndex = static_cast<int>(p.Column(c)->size());
            card->SetIsBack(false);
            card->CardBackBoxCollider2D->SetEnabled(false);
            card->SetCurrentDepth(5 * card->CardIndex + 5);
            p.Column(c)->push_back(card);
        }
    }
    // Six runs of 13, ace first, all go into the one foundation list.
    for (int r = 0; r < 6; ++r)
        for (int n = 1; n <= 13; ++n) {
            PokerCard* card = p.MakeCard(Suit::Spade, n);
            card->SetIsBack(false);
            card->IsInGamePool = true;
            // Table columns are 0 to 9, so this number marks the card as lying in none of them.
            card->CardColumn = 11;
            card->CollectOrNot = true;
            card->SetCurrentDepth(5 * static_cast<int>(p.CollectionCardsList_1.size()) + 5);
            // The slot is the list's size before the card is added, 0 to 77; adding the card first
            // would shift each one by a slot.
            card->PlaceAt(p.FoundationSlot(static_cast<int>(p.CollectionCardsList_1.size())));
            p.CollectionCardsList_1.push_back(card);
        }
    p.RefreshWashedCardListCollider();
    p.RefreshAllColumnMask();
    p.RefreshAllColumnSite(true);
    // The state changes only after every list is filled and every column laid out.
    GameData::Instance().state = GameState::Playing;
    p.SetMaskShown(p.maskForDealCard, false);
    app.RunSeconds(1);
}

// Lays the cards out as a late game with long columns: 36, 28 and 22 cards with five face
// down each, the longest ending in a run of spades; the stock used up.
void LongColumns(HeadlessApp& app, GamePage& p) {
    // Stock first, then columns 0 to 9, all as pointers: the cards are dealt out again, not made
    // anew. Cards already on the foundation stay there.
    GamePage::CardList pool(p.washedCardsList.begin(), p.washedCardsList.end());
    p.washedCardsList.clear();
    for (int c = 0; c < 10; ++c) {
        pool.insert(pool.end(), p.Column(c)->begin(), p.Column(c)->end());
        p.Column(c)->clear();
    }
    GamePage::CardList run;
    // Takes one spade of each rank, king to ace, out of the pool. A rank that is not there is
    // skipped, so the run can be shorter than 13.
    for (int rank = 13; rank >= 1; --rank)
        for (auto it = pool.begin(); it != pool.end(); ++it)
            if ((*it)->CardNumber == rank && (*it)->CardSuit == Suit::Spade) {
                run.push_back(*it);
                pool.erase(it);
                // Needed right after the erase, which leaves the iterator invalid.
                break;
            }
    const int lengths[10] = {0, 36, 0, 28, 0, 22, 0, 0, 0, 0};
    // 86 is 36 + 28 + 22. With all 104 cards in play 18 are left for the seven short columns: 18 /
    // 7 is 2 with 4 over, so columns 0, 2, 4 and 6 get 3 and columns 7, 8 and 9 get 2.
    const int rest = static_cast<int>(pool.size() + run.size()) - 86;
    const int shortColumns[] = {0, 2, 4, 6, 7, 8, 9};
    // Keeps a card's column and index in step with the list it joins; the index is the size before
    // the card is added.
    auto place = [&](PokerCard* card, int c, bool back) {
        GamePage::CardList& column = *p.Column(c);
        card->CardColumn = c;
        card->CardIndex = static_cast<int>(column.size());
        card->IsInGamePool = true;
        if (card->CardBackBoxCollider2D) card->CardBackBoxCollider2D->SetEnabled(false);
        card->SetIsBack(back);
        card->SetBackTint(back);
        card->SetCurrentDepth(5 * static_cast<int>(column.size()) + 5);
        column.push_back(card);
    };
    for (int c = 0; c < 10; ++c) {
        int n = lengths[c];
        if (n == 0)
            for (int k = 0; k < 7; ++k)
                if (shortColumns[k] == c) n = rest / 7 + (k < rest % 7 ? 1 : 0);
        // Column 1 keeps its last places for the run: with 13 spades it takes 23 other cards
        // first. A shorter run gets more cards before it, so the length is still 36.
        const int tail = c == 1 ? static_cast<int>(run.size()) : 0;
        for (int i = 0; i < n - tail && !pool.empty(); ++i) {
            // Long columns have their first five cards face down; short ones have all but the
            // last, so a column of 3 shows one card.
            place(pool.back(), c, lengths[c] ? i < 5 : i + 1 < n);
            pool.pop_back();
        }
        for (int i = 0; i < tail; ++i)
            place(run[static_cast<std::size_t>(i)], c, false);
    }
    p.RefreshAllColumnMask();
    p.RefreshAllColumnSite(/*quick=*/true);
    app.RunSeconds(0.5);
}

// Launches twice on one data folder: the first app gives the first-launch picture and saves, the
// second starts from that save and takes the rest. Each app lives in its own block, so it is gone
// before the next one opens and before the folder is removed.
int ShootAll(const std::string& dir, int w, int h, bool everyScreen) {
    const std::string suffix = "_" + std::to_string(w) + "x" + std::to_string(h);
    const std::string data = MakeTempDir("fennick-shots");
    int failures = 0;
    {
        HeadlessApp app(At(w, h, data));
        Shooter s{app, dir, suffix};
        app.RunSeconds(1);
        if (everyScreen) s.Shot("help_first_launch");
        GameRoot::Instance()->DataSave("");
        failures += s.failures;
    }
    {
        HeadlessApp app(At(w, h, data));
        Shooter s{app, dir, suffix};
        app.RunSeconds(1);
        PlayerData& stats = PlayerData::Instance();
        // Made-up figures, set after the launch so that loading cannot replace them. The page is
        // then shown again to pick them up.
        stats.OnePairPlayCounts = 12;
        stats.OnePairWonCounts = 7;
        stats.OnePairHighScore = 1184;
        stats.OnePairBestTime = 412;
        stats.OnePairWinningStreak = 3;
        stats.TwoPairsPlayCounts = 5;
        stats.TwoPairsWonCounts = 2;
        HomePage::Instance()->Show(true);
        app.RunSeconds(0.5);
        s.Shot("home");
        HomePage::Instance()->OnHelpRelease(nullptr);
        app.RunSeconds(0.4);
        HelpPop::Instance()->OnTipsRelease();
        app.RunSeconds(0.4);
        s.Shot("help_rules");
        app.Back();
        app.RunSeconds(0.4);
        HomePage::Instance()->Show(true);
        app.RunSeconds(0.2);
        struct PopShot {
            const char* name;
            std::function<void()> open;
        };
        auto* home = HomePage::Instance();
        // Each entry is opened from the home page and closed with one Back, and the home page is
        // shown again before the next. The quit prompt is itself opened by Back, so it takes two.
        const PopShot pops[] = {
            {"pop_mode_select", [home] { home->OnNewGameRelease(nullptr); }},
            {"pop_reset", [home] { home->OnResetRelease(nullptr); }},
            {"pop_rate", [home] { home->OnRateUsRelease(nullptr); }},
            {"pop_more_games", [home] { home->OnMoregameRelease(nullptr); }},
            {"pop_help", [home] { home->OnHelpRelease(nullptr); }},
            {"pop_settings", [home] { home->OnSettingRelease(nullptr); }},
            {"pop_quit", [&app] { app.Back(); }},
        };
        for (const PopShot& pop : pops) {
            if (!everyScreen) break;
            pop.open();
            app.RunSeconds(0.6);
            s.Shot(pop.name);
            app.Back();
            app.RunSeconds(0.4);
            HomePage::Instance()->Show(true);
            app.RunSeconds(0.2);
        }
        if (everyScreen) {
            ReStartPop::Instance()->Show(true);
            app.RunSeconds(0.5);
            s.Shot("pop_restart");
            ReStartPop::Instance()->Close();
            app.RunSeconds(0.5);
        }

        for (int mode = 1; mode <= 3; ++mode) {
            HomePage::Instance()->gameObject()->SetActive(false);
            // Mode and continue flag are set before the page is shown, since Show starts the game
            // from them.
            GameData::Instance().playMode = mode;
            GameData::Instance().IsContinue = false;
            // Four suits: a deal the solver wins at once, so that the game-over pop-up shows
            // its answer and the way to watch it.
            if (mode == 3) GamePage::RequestDeal(6);
            GamePage::Instance()->Show(true);
            GamePage& p = *GamePage::Existing();
            // The tip is tapped away at every size; only its picture depends on everyScreen.
            if (!PlayerData::Instance().NotFirstGame) {
                app.RunSeconds(0.5);
                if (everyScreen) s.Shot("table_first_game_tip");
                p.OnBtnTipRelease(nullptr);
            }
            app.RunSeconds(5);
            PlayALittle(app, p, 24);
            app.RunSeconds(1.2);
            if (mode == 1) {
                GrowAColumn(app, p, 2);
                s.Shot("table_20_card_column");
            }
            if (mode == 2) {
                LongColumns(app, p);
                s.Shot("table_long_columns");
                LiftARun(app, p);
                s.Shot("table_long_columns_lifted_run");
                p.CancelSelectedCardList(true);
                app.RunSeconds(0.5);
            }
            // The smaller set needs only the long columns of modes 1 and 2. Mode 3 goes on, as the
            // win page is shot from there.
            if (!everyScreen && mode != 3) {
                GamePage::DestroyPage();
                app.RunFrames(2);
                continue;
            }
            LiftARun(app, p);
            if (everyScreen) s.Shot("table_" + std::to_string(mode) + "suit_lifted_run");
            p.CancelSelectedCardList(true);
            app.RunSeconds(0.5);
            p.OnHintRelease(nullptr);
            // The hint is shot a quarter of a second in, then given time to run out before the
            // board is touched again.
            app.RunSeconds(0.25);
            if (everyScreen) s.Shot("table_" + std::to_string(mode) + "suit_hint");
            app.RunSeconds(1.5);
            if (mode == 1 && everyScreen) {
                // Comes last in this mode because it throws away the whole board.
                FinishBoard(app, p);
                s.Shot("table_finish");
            }
            auto win = [&] {
                // The two times must agree: 6 minutes 52 seconds is 6 * 60 + 52 = 412. The earlier
                // best of 900 lies below the score of 1184.
                GameData::Instance().score = 1184;
                GameData::Instance().playTimeShow = "00:06:52";
                GameData::Instance().playTotalTime = 412;
                PlayerData::Instance().FourPairsHighScore = 900;
                WinPop::Instance()->Show(true);
                app.RunSeconds(0.5);
                s.Shot("win");
            };
            if (mode == 3 && !everyScreen) {
                win();
            } else if (mode == 3) {
                p.OnPauseRelease(nullptr);
                app.RunSeconds(0.5);
                s.Shot("pop_pause");
                PausePop::Instance()->OnNewGameRelease(nullptr);
                app.RunSeconds(0.5);
                s.Shot("pop_new_game");
                // The new-game prompt was opened from the pause pop-up, so it takes two Backs to
                // reach the table.
                app.Back();
                app.RunSeconds(0.3);
                app.Back();
                app.RunSeconds(0.5);
                PromptOnlyKingCanMovePop::Instance()->Show(true);
                app.RunSeconds(0.5);
                s.Shot("pop_king_only");
                app.Back();
                app.RunSeconds(0.5);
                GameOverPop::Instance()->Show(true);
                // Long enough for the pop-up to learn whether the deal could be won.
                app.RunSeconds(6);
                s.Shot("pop_game_over");
                GameOverPop::Instance()->OnContinueAndTryUndosRelease(nullptr);
                app.RunSeconds(0.5);
                win();
            } else {
                GamePage::DestroyPage();
                app.RunFrames(2);
            }
        }
        // Added here because the shooter ends with this block.
        failures += s.failures;
    }
    fs::remove_all(data);
    return failures;
}

// Shoots with `shots` on an app at w x h past its first launch (home page, no first-game
// tip); returns the failures.
int OnASecondLaunch(const std::string& dir, int w, int h,
                    const std::function<void(HeadlessApp&, Shooter&)>& shots) {
    const std::string suffix = "_" + std::to_string(w) + "x" + std::to_string(h);
    const std::string data = MakeTempDir("fennick-shots");
    int failures = 0;
    {
        // Only there to leave a save behind, so that the second app does not open as a first
        // launch.
        HeadlessApp first(At(w, h, data));
        first.RunSeconds(1);
        GameRoot::Instance()->DataSave("");
    }
    {
        HeadlessApp app(At(w, h, data));
        Shooter s{app, dir, suffix};
        app.RunSeconds(1);
        // NewTable has no step that taps the first-game tip away, so the flag is set before any
        // table opens.
        PlayerData::Instance().NotFirstGame = true;
        shots(app, s);
        failures += s.failures;
    }
    fs::remove_all(data);
    return failures;
}

// A new game of `mode` (1-3) on the table, its opening deal waited for `seconds`.
GamePage& NewTable(HeadlessApp& app, int mode, double seconds = 5) {
    HomePage::Instance()->gameObject()->SetActive(false);
    GameData::Instance().playMode = mode;
    GameData::Instance().IsContinue = false;
    GamePage::Instance()->Show(true);
    app.RunSeconds(seconds);
    // The page owns what is returned; the reference is good until EndTable.
    return *GamePage::Existing();
}

void EndTable(HeadlessApp& app) {
    GamePage::DestroyPage();
    app.RunFrames(2);
}

// The options page and what the options change that a picture can show.
void ShootOptions(HeadlessApp& app, Shooter& s) {
    OptionsPop::Instance()->Show(true);
    app.RunSeconds(0.5);
    s.Shot("pop_options");
    app.Back();
    app.RunSeconds(0.4);

    HomePage::Instance()->OnHelpRelease(nullptr);
    app.RunSeconds(0.4);
    HelpPop::Instance()->OnTipsRelease();
    if (auto* scroll =
            app.Find("HelpPop/bg/introductionPanelGo")->GetComponent<engine::ScrollView>()) {
        // Goes far past the end, then back by what ConstrainOffset returns, which lands on the
        // last rows however tall the text is.
        scroll->MoveRelative({0, 10000});
        scroll->MoveRelative(scroll->ConstrainOffset());
    }
    app.RunSeconds(0.4);
    s.Shot("help_keys");
    app.Back();
    app.RunSeconds(0.4);

    PlayOptions& options = PlayOptions::Instance();
    // Each option is set before its table is made and put back after the table is gone, so that no
    // picture shows two of them at once.
    options.FourColourSuits = true;
    GamePage& p = NewTable(app, 3);
    PlayALittle(app, p, 24);
    app.RunSeconds(1.2);
    s.Shot("table_four_colour");
    EndTable(app);
    options.FourColourSuits = false;

    // Large print, on a late game's long columns.
    options.LargePrint = true;
    GamePage& q = NewTable(app, 3);
    PlayALittle(app, q, 24);
    app.RunSeconds(1.2);
    LongColumns(app, q);
    s.Shot("table_large_print");
    EndTable(app);
    options.LargePrint = false;

    // Reduced motion: a fifth of a second after a new deal, every card already lies.
    options.AnimationSpeed = MotionSpeed::Reduced;
    // Waits 0.2 seconds in place of the usual 5 and plays no moves, as the picture is of the deal
    // itself.
    NewTable(app, 3, 0.2);
    s.Shot("table_reduced_motion_deal_at_0.2s");
    EndTable(app);
    options.AnimationSpeed = MotionSpeed::Normal;
}

// The left-handed table, mid-game.
void ShootLeftHanded(HeadlessApp& app, Shooter& s) {
    // Nothing turns this off again here; main takes these pictures after all the others.
    PlayOptions::Instance().LeftHanded = true;
    GamePage& p = NewTable(app, 2);
    PlayALittle(app, p, 24);
    app.RunSeconds(1.2);
    GrowAColumn(app, p, 0);
    s.Shot("table_left_handed");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fennick_screenshots OUT_DIR\n");
        return 2;
    }
    fs::create_directories(argv[1]);
    int failures = 0;
    struct Size {
        int w, h;
        bool everyScreen;
    };
    for (const Size s : {Size{1280, 720, true}, Size{2560, 1080, true}, Size{2400, 1080, false},
                         Size{1024, 768, false}})
        failures += ShootAll(argv[1], s.w, s.h, s.everyScreen);
    for (const Size s : {Size{1280, 720, true}, Size{2400, 1080, true}})
        failures += OnASecondLaunch(argv[1], s.w, s.h, ShootOptions);
    for (const Size s : {Size{1024, 768, true}, Size{1280, 720, true}, Size{1600, 720, true},
                         Size{2400, 1080, true}, Size{2560, 1080, true}})
        failures += OnASecondLaunch(argv[1], s.w, s.h, ShootLeftHanded);
    // Exits with 0 when every picture was written, 1 when any failed, and 2 above for wrong
    // arguments.
    return failures == 0 ? 0 : 1;
}
