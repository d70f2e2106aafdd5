#pragma once
// The game page: the table and its rules in one class. Members are defined in files by
// topic: rules/Deck, OpeningDeal, Moves, StockDeal, Runs, Undo, Hint, Score, MoveTargets,
// AutoPlay (solver lines played by the table: Finish, a lost deal's win watched), and
// table/ColumnLayout, Gestures and GamePage (building, showing, saving).
//
// Contract with the screens (home page, pause, win, game-over and king-only pop-ups):
//   GamePage::Instance()          the page, created and built when missing
//   GamePage::Existing()          the page or null; never creates
//   GamePage::IsGamePageShow      the page is on screen (read when the app saves)
//   Show(true) / Show(false)      new, replayed or continued game / save and destroy
//   SetActive()                   re-activate after a pop-up that deactivated the page
//   GameDataSave()                copy the board into the saved game and store it
//   OnPauseRelease(go)            open the pause pop-up (screenHooks().showPause)
//   GamePage::DestroyPage()       deactivate, forget and destroy the page now
//   BaseGamePage::Current         the page being shown, or null
//   screenHooks()                 what the page opens: set by the screens
// The page opens pop-ups only through screenHooks(); each hook may be left unset.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Board.h"
#include "data/GameTypes.h"
#include "data/HintObj.h"
#include "data/PokerCardOptions.h"
#include "data/StepAction.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Widget.h"
#include "model/BoardModel.h"
#include "table/BaseGamePage.h"
#include "table/CardTable.h"
#include "table/GameConfig.h"
#include "table/PokerCardList_Deal_Para.h"

class ButtonEle;
class DoubleClickButtonEle;
class PokerCard;
class SolverTask;

// What GamePage::OnPlayerReleased does when the drop moves nothing, besides putting the run
// back.
struct ReleaseOptions {
    bool reselect = false;  // a tap lifts the run of the tapped card's column instead
    // The run stays lifted, for the caller to put down.
    bool cantmovecancelselect = false;
};

class GamePage : public BaseGamePage, public CardTable {
  public:
    using CardList = CardTable::CardList;

    struct ScreenHooks {
        std::function<void()> showPause;           // the pause pop-up
        std::function<void()> showWin;             // the win pop-up, 1.9 s after the last run
        std::function<void()> showGameOver;        // the game-over pop-up
        std::function<void()> showKingOnlyPrompt;  // "fill the empty columns first"
    };
    static ScreenHooks& screenHooks();

    GamePage();
    ~GamePage() override;
    static GamePage* Instance();
    static GamePage* Existing();
    static void DestroyPage();
    static bool IsGamePageShow;  // the page is on screen

    // Column 0's top on a screen tall enough (see ColumnTopY).
    static constexpr engine::Vec3 dealCardsPosition{-353, 49, 0};
    // From one column's top to the next one's.
    static constexpr float ColumnStep = 78.5f;
    // The stock and foundation row on a screen tall enough (see StockY).
    static constexpr float StockRowY = 163;
    // On the usual table (mirrored left-handed, see `side`):
    static constexpr float StockX = 275;       // the stock's point
    static constexpr float FoundationX = 352;  // the first run's point on the foundation
    // The stock shows one pile per stock deal left, this far apart leftwards.
    static constexpr float StockPileStep = 4;
    // Completed runs pile up this far apart, rightwards from the foundation's anchor: all
    // eight stay inside the screen's right edge.
    static constexpr float FoundationStep = 1.5f;
    // The stock and foundation row (StockRowY) and the columns' top (dealCardsPosition).
    // They stay there down to a screen of about 18:9; on shorter screens the stock comes
    // down to stay whole, and the columns with it so that it stays clear of them.
    static float StockY();
    static float ColumnTopY();
    // The top of column c: where its first card lies at full size.
    static engine::Vec3 ColumnPoint(int c) {
        return {dealCardsPosition.x + ColumnStep * static_cast<float>(c), ColumnTopY(), 0};
    }
    // The lowest a column's last card lies (its centre), on a screen of any shape.
    static float BottomLimit();

    // Board.
    CardList initialCardsList;  // a new deck before the shuffle; empty once shuffled
    // The stock, bottom to top; before the opening deal all 104 cards.
    CardList washedCardsList;
    // The ten columns, each from its top card down.
    CardList dealCardsList_1, dealCardsList_2, dealCardsList_3, dealCardsList_4, dealCardsList_5,
        dealCardsList_6, dealCardsList_7, dealCardsList_8, dealCardsList_9, dealCardsList_10;
    std::vector<CardList*> DealCardsTotalList;  // the ten columns by number
    // Per column the index where its movable run starts; -1 for an empty column.
    std::vector<int> CardListAbleToMoveNumber;
    CardList CollectionCardsList_1;  // the foundation, in removal order
    CardList SelectedCardsList;      // the lifted run, out of its column, top card first
    // The undo list, oldest first; shared with the saved game once saved or continued.
    std::shared_ptr<std::vector<StepAction>> StepActions =
        std::make_shared<std::vector<StepAction>>();
    // Per column its gaps and whether the lifted run may be dropped on it.
    std::vector<PokerCardList_Deal_Para> PokerCardList_Deal_ParaList;
    std::vector<HintObj> HintObjList;  // the moves the last hint search found, in its order
    CardList checkedCardsList;         // the cards the hint shows raised over the dimmer

    engine::Vec3 thirdEndPos{StockX, StockRowY, 0};        // the stock's point
    engine::Vec3 fourthEndPos{FoundationX, StockRowY, 0};  // the foundation's point
    // 1 for the usual table; -1 left-handed: the stock, the foundation and the round
    // buttons mirrored to the other side (the columns keep their order).
    float side = 1;
    float dealCardTime = 3.2f;  // seconds the opening deal still runs
    int score = 0;              // the page's copy of GameData::score
    // Seconds of play. A float would gain time after about 36 hours and stop at about 291.
    double clockTime = 0;
    float popStepTime = 0.13f;              // seconds until the undo button takes a tap again
    int SelectedCardColumn = Board::Stock;  // the column of the card pressed last
    // The card pressed last: where a tap lands decides the target column.
    engine::ObjRef<engine::GameObject> SelectedCardTransform;
    int MoveCanCollect = Board::NoColumn;  // the column whose run the last move completed
    bool checkHint = false;                // HintObjList still fits the board
    int currentHint = -1;                  // the hint shown last, -1 before the first
    engine::Vec3 bgDragDelta;              // how far the background drag has moved the run

    // Screen.
    engine::SpriteWidget* bg = nullptr;  // the table's background
    // The touch surface over the background: taps, double taps and drags of the lifted run.
    DoubleClickButtonEle* bgDoubleClickButton = nullptr;
    GamePageBackground gamePageBackground = GamePageBackground::Green;  // the table's colour
    engine::Label* stepCountsNumber = nullptr;                          // the move counter
    engine::Label* scoreValueNumber = nullptr;                          // the score
    engine::Label* clockValueNumber = nullptr;                          // the clock
    engine::Label* highScoreValueNumber = nullptr;                      // the variant's best score
    // The empty places of the columns; a tap on one puts the lifted run there.
    std::array<ButtonEle*, Board::Columns> dealcardbgground{};
    ButtonEle* btnResetBackCards = nullptr;         // the stock's empty place
    ButtonEle* btnPopStep = nullptr;                // undo
    ButtonEle* btnHint = nullptr;                   // hint
    ButtonEle* btnPause = nullptr;                  // pause
    ButtonEle* btnTips = nullptr;                   // the first game's tip; a tap starts the deal
    engine::GameObject* GameContainerGo = nullptr;  // holds the cards and the empty places
    // Swallows the table's touches while IsBusy (drawn at Board::LiftRaise).
    engine::SpriteWidget* maskForDealCard = nullptr;
    engine::SpriteWidget* maskForSelect = nullptr;  // a second blocker that nothing shows
    engine::SpriteWidget* maskForCheck = nullptr;   // the hint's dimmer (Board::HintRaise)

    // Column c's list, or null for a number that is not a column (one that came in from a
    // touch or a record, or a card's place code).
    CardList* Column(int c);
    const CardList* Column(int c) const;
    // Column c's list for a c that must be a column: anything else is a bug, asserted; a
    // player's build gets an empty list that belongs to no column.
    CardList& ColumnAt(int c);
    const CardList& ColumnAt(int c) const;
    // Column c's movable-run start, -1 for an empty column or a number that is no column.
    int AbleToMove(int c) const;
    // The mask is on screen.
    bool MaskShown(const engine::SpriteWidget* mask) const;
    // For maskForDealCard this is the rules' switch; the blocker also stays up while a step
    // below is pending.
    void SetMaskShown(engine::SpriteWidget* mask, bool shown);
    // The table takes no input: the rules' switch is on or a step is pending.
    bool IsBusy() const { return dealMaskOn || StepsPending(); }
    // Steps that no timer of the rules covers but whose end changes the board or the
    // statistics: the wait for the win screen, every flip (a column's new last card
    // turning up, an undone deal's cards turning down on their way home) and every dealt
    // card until it lands (the deal's own timer may run out a frame earlier). While one is
    // pending the table's inputs (cards, columns, background, undo, hint, pause, stock,
    // back key) are ignored, as during a deal: none is worth keeping for later, and each
    // lasts at most 0.4 s except the win wait, after which the table is gone.
    bool StepsPending() const;
    // Shows or hides maskForDealCard as IsBusy says.
    void RefreshDealMask();
    // Brings every pending step to its end as if its time had run out (see GameDataSave).
    void CompletePendingSteps();

    // What the cards ask of the table (table/CardTable.h; defined in table/GamePage.cpp).
    std::weak_ptr<engine::Alive> AliveToken() const override { return BaseGamePage::AliveToken(); }
    void CardMotionChanged() override { RefreshDealMask(); }
    const CardList* CardsOfColumn(int column) const override { return Column(column); }
    void CardLanded(PokerCard& card, bool refreshRun, bool greyBacks) override;
    void CardLeftColumn(int column) override;
    void CardPressed(PokerCard& card) override;
    const CardList& LiftedRun() const override { return SelectedCardsList; }

    // Page (table/GamePage.cpp).
    // Builds the table's widgets, counters, buttons, empty places and masks.
    void Initialize() override;
    // true: prepares a new, replayed or continued game; false: saves, hides and destroys.
    void Show(bool dispaly) override;
    void SetActive();
    void OnPauseRelease(engine::GameObject* go) override;
    // The rules' frame step, then the back key (pause, or the first game's tip). First, on a
    // screen of another size than the page was laid out for, FollowScreen.
    void Update() override;
    double SecondsUntilUpdateDue() const override;
    // Lays the page out for the screen as it is now, as a page built for it would be: what
    // the table is doing ends at once, the game goes on.
    void FollowScreen();
    // Nothing blocks the table's controls: no deal or step under way, no pop-up over it.
    bool TableTakesInput() const;
    // The keyboard may play: the table is on screen, in play and takes input.
    bool TakesKeys() const;
    void OnDestroy() override;
    // Copies the board into the saved game and stores it.
    void GameDataSave();
    // Puts the saved game's cards into the board's lists; the caller lays them out.
    void GameDataGet();

    // Deck (rules/Deck.cpp).
    // The next new game deals deal `number` (1 to Deal::MaxNumber) instead of a random one.
    static void RequestDeal(std::uint32_t number);
    // The number of the next new game's deal: a requested one; with the "Winnable deal"
    // switch on, a proven one (`unproven` set when none was ready); else a random one.
    static std::uint32_t NextDealNumber(bool* unproven = nullptr);
    // A new shuffled deck in the stock, its order recorded for a replay.
    void InitCards();
    // The variant's 104 cards, unshuffled.
    void InitialCards();
    // The shuffle: moves initialCardsList into the stock in the order of the saved game's
    // deal number.
    void WashCards();
    // The recorded deal again, in the stock.
    void InitialRestartCards();
    // Destroys every card of the board.
    void ClearLists();
    PokerCard* MakeCard(Suit suit, int number);

    // Board state and the opening deal (rules/OpeningDeal.cpp).
    // Prepares the game the page is shown for: continued, replayed or new.
    void IntialGame() override;
    // The game-state machine: starts the opening deal, ends it, runs the clock.
    void GameUpdate() override;
    // Deals the 54 cards of the opening from the stock.
    void DealCards();
    void OnBtnTipRelease(engine::GameObject* go);

    // Moves (rules/Moves.cpp).
    // Puts a lifted run back, or lifts the movable run of SelectedCardColumn.
    void RefreshSelected(bool sound = true);
    // Marks the columns the lifted run may be dropped on (none for Board::NoColumn).
    void SetPokerCardList_Deal_ParaList_isMoveIn_Allowed(int column);
    // Puts the lifted run (or the part of it that fits) on column index; false when no
    // card fits there. quickBackSite: what stays lifted goes home at once.
    bool CardsFromSelectedToPlayPool(int index, bool quickBackSite = false);
    // Turns the column's last card face up when it lies face down.
    void CheckLastCard(int columu);

    // Stock deal (rules/StockDeal.cpp).
    // A tap on the stock: deals a row of ten, or asks to fill the empty columns first.
    void ClickCardBackToOpen(PokerCard* pcard);

    // Completed runs, win and loss (rules/Runs.cpp).
    // After a stock deal: removes every completed run.
    void CheckCanCollect();
    // Removes the completed run at the bottom of column index (cardcount is not used).
    void CollectCard(int index, int cardcount);
    // Starts the wait for the win screen once the foundation is full.
    void CheckIsWin();
    // Shows the win screen after waitTime seconds of game time.
    engine::Sequence Wait(float waitTime);
    // The loss test after a move; true when the game-over pop-up was opened.
    bool CheckGameOver();
    // True when the bottom 13 cards of the column run King to Ace in one suit, face up.
    bool HasCompletedRun(int column) const;

    // Undo (rules/Undo.cpp).
    // The undo button: takes the last step back, with its score and a move counted.
    void OnPopStepRelease(engine::GameObject* go);
    // Reverses one step on the board; false (logged) when the step does not fit it.
    bool UodoStep(const StepAction& step);

    // Hint (rules/Hint.cpp).
    void OnHintRelease(engine::GameObject* go);
    // Shows the next useful move over the dimmed table, else the stock, else game over.
    void Hint();
    // Rebuilds HintObjList from the board.
    void OperateHint();
    // Raises the movable runs of both columns (the first one enlarged) and lifts the first.
    void GetAllOpenCardsInTwoColumns(int indexOne, int indexTwo);
    // Raises one column's movable run enlarged, or the stock's top card pulsing.
    void GetAllOpenCardInAColumn(int index);
    void GetCheckedCardsFromAColumn(int column, bool iseffect = false);
    // Ends the hint: the dimmer off, the raised cards back.
    void CheckEffectSetFalse();

    // Score, move counter and clock (rules/Score.cpp).
    // Changes the score (page, label and saved game) by delta.
    void ChangeScore(int delta);
    void AddMoveCount();
    void ShowScore();
    void ShowSteps();
    void ShowHighScore();
    // Runs the clock by dt seconds and mirrors it into the saved game.
    void AdvanceClock(double dt);
    // Writes the clock label.
    void CaculateTime(double totalTime);
    // "hh:mm:ss", the hours held at 99.
    static std::string ClockText(double totalTime);

    // Choosing the target of a move (rules/MoveTargets.cpp).
    // A press on a face-up card: lifts its column's run, or tries the lifted one there.
    void OnPlayerSelected(PokerCard* thispokercard);
    // The release of a card's press: a drop of the lifted run. With one-tap moves, the end
    // of the tap that lifted it sends it where a double tap would, if anywhere.
    void OnPlayerRelease(PokerCard* thispokercard);
    // Drops the lifted run on toColumn; for Board::NoColumn on the column it was dragged
    // nearest to, or the one under the pressed card. cardColumn: the touched card's column
    // (Board::NoColumn when no card was touched).
    void OnPlayerReleased(int cardColumn, int toColumn, ReleaseOptions options = {});
    // A tap on the table's background: a drop on the column under it.
    void OnBgClick(engine::Vec3 localPos);
    // A tap on an empty column's place: the lifted run goes there.
    void OnCardAreaRelease(engine::GameObject* go);
    void OnPlayerDoubleClick(PokerCard* thispokercard);
    void OnBgDoubleClick(engine::SpriteWidget* bgSprite);
    // Sends the lifted run onto the first column that ends one rank higher in its suit.
    void DoubleClickToMove();
    // That column, or Board::NoColumn (also with nothing lifted).
    int DoubleTapTarget() const;

    // Column layout (table/ColumnLayout.cpp).
    // Recomputes the column's movable run; maskenable also tints the cards above it grey.
    void RefreshColumnMask(int index, bool maskenable = true);
    void RefreshAllColumnMask();
    // The column's gaps and size back to their defaults.
    void ResetCardSpace(int column);
    // The column's gaps, shrunk until its last card ends above the screen's bottom limit.
    void CalcColumnSpace(int column);
    // Sends the column's cards to their slots and returns the last slot. quick: they jump;
    // expect: cards from this index on are left alone (-1: none is); downUpQuick: a column
    // that spreads downward jumps; delay: before they slide.
    engine::Vec3 RefreshColumnSite(int column, bool quick = false, int expect = -1,
                                   bool downUpQuick = true, float delay = 0);
    // The same as one slide of moveTime seconds, the table blocked until just before it
    // ends; cancollect: then the completed run is removed.
    engine::Vec3 RefreshColumnSite(int column, float moveTime, float delay = 0,
                                   bool cancollect = false);
    // Movable run (maskenable), gaps and slots of the column; the arguments are
    // RefreshColumnSite's.
    void RefreshColumnInfo(int column, bool quick = false, int expect = -1,
                           bool downUpQuick = true);
    void RefreshAllColumnSite(bool quick = false);
    // Only the stock's top card takes a tap.
    void RefreshWashedCardListCollider();
    // The stock's piles and the foundation's runs at their places on this screen (never
    // where a saved game or another screen had them).
    void PlaceStockAndFoundation();
    // Where stock card k (from the bottom) and foundation card m lie.
    engine::Vec3 StockSlot(int k) const;
    engine::Vec3 FoundationSlot(int m) const;
    // The gap between card i-1 and card i of the column (i >= 1).
    float GapAbove(int column, int i) const;
    // How much of a resting face-up card must show for its rank and suit to read (scaled
    // with the card): the readability rule of the column layout.
    float cornerHeight = GameConfig::CardCornerHeight;
    // Every face-up card of the column but the last shows at least its corner.
    bool ShowsEveryCorner(int column) const;
    // The size the column's cards are drawn at against a resting card (1 but for a column
    // too long to read at full size).
    float ColumnScale(int column) const;
    // Where the column's first card lies at the column's size.
    engine::Vec3 FirstSlot(int column) const;
    // Lifted or hinted cards are drawn enlarged: their pictures move as one, as far as it
    // takes to keep every one of them within the table.
    void KeepEnlargedOnScreen(const CardList& cards);

    // Lines played by the table's own moves (rules/AutoPlay.cpp).
    // The board as the model sees it; a lifted run counts in its column.
    BoardModel TableModel() const;
    // The deal's first board, from the recorded deck order; false without a whole record.
    static bool DealtModel(BoardModel& out);
    // "Finish": plays the rest of the game out, shown once the stock is empty, every card is
    // face up and the solver has found the way.
    void OnFinishRelease(engine::GameObject* go);
    // Plays the deal from its start by the winning `line` without a statistic changing,
    // then lays the lost game out again and reopens the game-over pop-up.
    void WatchWinningLine(std::vector<ModelStep> line);
    bool AutoPlaying() const { return autoPlay.active; }
    bool Watching() const { return watch != nullptr; }
    // While the table plays a line, the player's touches on it are ignored (pause and the
    // back key still work, and the line goes on after them).
    bool PlayerInputBlocked() const { return autoPlay.active && !autoPlay.acting; }
    // A note over the table for `seconds` (a deal that could not be proved in time).
    void ShowNotice(const std::string& text, float seconds);
    ButtonEle* btnFinish = nullptr;
    engine::Label* noticeLabel = nullptr;
    // Over the emptied stock's place, its right end short of the foundation's.
    engine::Vec3 FinishPoint() const;

    // Dragging and table gestures (table/Gestures.cpp).
    // A drag from the background picks the lifted run up at the finger.
    void OnBgDragStart(engine::Vec3 localPos);
    void OnBgDrag(engine::Vec3 delta);
    // The drop of a background drag: on the column under the run.
    void OnBgDragEnd();
    // Sends the lifted run home to its column: at once (quicksite) or sliding.
    void BackToTheOriginalColumnByTween(bool quicksite);
    // The same, and nothing stays lifted.
    void CancelSelectedCardList(bool quick);
    // A column's key: lifts its movable run; with a run lifted, drops it there as a tap on
    // that column would (or lifts that column's run when it does not fit), and on its own
    // column puts it back.
    void OnColumnKey(int column);
    // The deal key: a tap on the stock.
    void OnStockKey();

  private:
    struct AutoPlay {
        bool active = false;
        bool acting = false;  // the table's own calls, not the player's
        std::vector<ModelStep> line;
        std::size_t next = 0;
        float beat = 0;  // seconds still to wait before the next step
    };
    // Between two steps of a line the table is free this long: enough for the pause button
    // or the back key to be taken, short enough to play out quickly.
    static constexpr float kAutoPlayBeat = 0.12f;
    // The lost game while its winning line is watched: what the record held.
    struct WatchedGame {
        std::vector<std::vector<PokerCardOptions>> board;
        std::vector<StepAction> steps;
        int score = 0, moves = 0, seconds = 0;
        std::string clock;
        double clockTime = 0;
    };
    // Each frame while Playing: the next step of a line, the Finish button's solver.
    void AutoPlayUpdate();
    void FinishUpdate();
    void PlayStep(const ModelStep& step);
    void StopAutoPlay();
    void EndWatching();
    // The lost game, kept while its deal's winning line is watched, back into the record.
    void PutLostGameInRecord();
    void BuildNotice();
    engine::Sequence NoticeTimer(float seconds);

    AutoPlay autoPlay;
    std::unique_ptr<WatchedGame> watch;
    std::unique_ptr<SolverTask> finishTask;
    // The board the Finish button's answer is for: the board itself, not its key, since a
    // key with the stock empty does not tell the columns' order, and the line names columns.
    BoardModel finishBoard{};
    bool finishAsked = false;  // finishTask runs, or ran, for finishBoard
    std::vector<ModelStep> finishLine;
    // The counters' and round buttons' places for this screen.
    void PlaceCounters();
    void PlaceButtons();
    // The gaps of a column that CalcColumnSpace's compression left unreadable: face-down
    // cards give up their room first, then the widest face-up gaps, and when even every
    // corner does not fit, the column's cards are drawn smaller.
    void FitEveryCorner(int column);
    // The column's empty place follows the size of its cards.
    void PlaceEmptySlot(int column);
    void BuildCounters();
    void BuildButtons();
    void BuildPlaceholders();
    void BuildMasks();
    void BindCard(PokerCard* card);
    // The steps of OnPlayerReleased (rules/MoveTargets.cpp). The lifted run touched again:
    // it stays lifted, drawn raised at the selection scale.
    void RaiseLiftedRun();
    // The column a drop without a given target lands on (Board::NoColumn for none); y: the
    // pressed card's height, which decides whether the drop counts.
    int DropColumn(bool dragged, float& y) const;
    // Empties the selection, each card no longer lifted nor draggable.
    void PutDownLiftedRun();
    // The steps of CardsFromSelectedToPlayPool (rules/Moves.cpp). A lifted card joins
    // `column` at `slot`: it rests there at `depth` and is no longer dragged.
    void JoinColumn(PokerCard* card, int column, engine::Vec3 slot, int depth, int cardIndex);
    // The whole lifted run into the empty column, from its top down.
    void PlaceInEmptyColumn(int index);
    // A move of the whole run to an empty column, recorded and counted.
    void MoveToEmptyColumn(int index, int s);
    // A move of the lifted cards from the one that fits column index's last card on; false
    // (the run sent home) when none fits.
    bool MoveOntoColumn(int index, int s, bool quickBackSite);
    void RepairContinuedBoard();
    void DestroyCards(CardList& list);
    // Lifts the blocker after a slide; cancollect: then removes MoveCanCollect's run.
    engine::Sequence SettleTimer(float seconds, bool cancollect);
    // Looks for completed runs once a stock deal has landed.
    engine::Sequence StockDealTimer(float seconds);
    // Lifts the blocker after a removal and turns up the column's new last card.
    engine::Sequence CollectTimer(float seconds, int index);
    // After an undone removal: takes back the step that completed the run too.
    engine::Sequence UndoFollowUpTimer(float seconds);
    // UodoStep by the kind of step: a move between columns, a stock deal, a removal.
    bool UndoMove(const StepAction& step);
    bool UndoStockDeal();
    bool UndoRemoval(const StepAction& step);
    static engine::ObjRef<GamePage> _instance;  // the page while it exists

    CardList spareColumn;  // ColumnAt's stand-in for a column that is not there
    std::array<engine::SpriteWidget*, 4> counterIcons{};  // beside the four counters
    engine::SpriteWidget* cardCollectionFirst = nullptr;  // the foundation's empty place
    int laidOutWidth = 0, laidOutHeight = 0;              // the screen the page is laid out for
    bool dealMaskOn = true;        // the rules' switch of maskForDealCard; built shown
    bool winPending = false;       // the last run is home and the win screen is awaited
    bool completingSteps = false;  // CompletePendingSteps is running
    bool liftedByPress = false;    // the card press going on lifted the run (one-tap moves)
};
