#pragma once
// The game page: the table and its rules in one class. Members are defined in files by
// topic: rules/Deck, OpeningDeal, Moves, StockDeal, Runs, Undo, Hint, Score, MoveTargets,
// and table/ColumnLayout, Gestures and GamePage (building, showing, saving).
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
#include <functional>
#include <memory>
#include <vector>

#include "data/Board.h"
#include "data/GameTypes.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Widget.h"
#include "data/HintObj.h"
#include "data/StepAction.h"
#include "table/BaseGamePage.h"
#include "table/PokerCardList_Deal_Para.h"

class ButtonEle;
class DoubleClickButtonEle;
class PokerCard;

class GamePage : public BaseGamePage {
  public:
    using CardList = std::vector<PokerCard*>;

    struct ScreenHooks {
        std::function<void()> showPause;
        std::function<void()> showWin;
        std::function<void()> showGameOver;
        std::function<void()> showKingOnlyPrompt;
    };
    static ScreenHooks& screenHooks();

    static GamePage* Instance();
    static GamePage* Existing();
    static void DestroyPage();
    static bool IsGamePageShow;

    static constexpr engine::Vec3 dealCardsPosition{-353, 49, 0};
    static constexpr float ColumnStep = 78.5f;
    // The stock and foundation row on a screen tall enough (see StockY).
    static constexpr float StockRowY = 163;
    static constexpr float StockX = 275;
    static constexpr float FoundationX = 352;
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
    // The top of column c: where its first card lies.
    static engine::Vec3 ColumnPoint(int c) {
        return {dealCardsPosition.x + ColumnStep * static_cast<float>(c), ColumnTopY(), 0};
    }

    // Board.
    CardList initialCardsList;
    CardList washedCardsList;  // the stock, bottom to top
    CardList dealCardsList_1, dealCardsList_2, dealCardsList_3, dealCardsList_4, dealCardsList_5,
        dealCardsList_6, dealCardsList_7, dealCardsList_8, dealCardsList_9, dealCardsList_10;
    std::vector<CardList*> DealCardsTotalList;
    std::vector<int> CardListAbleToMoveNumber;
    CardList CollectionCardsList_1;  // the foundation, in removal order
    CardList SelectedCardsList;
    // The undo list, oldest first; shared with the saved game once saved or continued.
    std::shared_ptr<std::vector<StepAction>> StepActions =
        std::make_shared<std::vector<StepAction>>();
    std::vector<PokerCardList_Deal_Para> PokerCardList_Deal_ParaList;
    std::vector<HintObj> HintObjList;
    CardList checkedCardsList;

    engine::Vec3 thirdEndPos{StockX, StockRowY, 0};        // stock
    engine::Vec3 fourthEndPos{FoundationX, StockRowY, 0};  // foundation
    float dealCardTime = 3.2f;
    int score = 0;
    // Seconds of play. A float would gain time after about 36 hours and stop at about 291.
    double clockTime = 0;
    float popStepTime = 0.13f;
    int SelectedCardColumn = Board::Stock;
    engine::ObjRef<engine::GameObject> SelectedCardTransform;
    int MoveCanCollect = Board::NoColumn;
    bool checkHint = false;
    int currentHint = -1;
    engine::Vec3 bgDragDelta;

    // Screen.
    engine::SpriteWidget* bg = nullptr;
    DoubleClickButtonEle* bgDoubleClickButton = nullptr;
    GamePageBackground gamePageBackground = GamePageBackground::Green;
    engine::Label* stepCountsNumber = nullptr;
    engine::Label* scoreValueNumber = nullptr;
    engine::Label* clockValueNumber = nullptr;
    engine::Label* highScoreValueNumber = nullptr;
    std::array<ButtonEle*, Board::Columns> dealcardbgground{};
    ButtonEle* btnResetBackCards = nullptr;
    ButtonEle* btnPopStep = nullptr;
    ButtonEle* btnHint = nullptr;
    ButtonEle* btnPause = nullptr;
    ButtonEle* btnTips = nullptr;
    engine::GameObject* GameContainerGo = nullptr;
    engine::SpriteWidget* maskForDealCard = nullptr;
    engine::SpriteWidget* maskForSelect = nullptr;
    engine::SpriteWidget* maskForCheck = nullptr;

    // Column c's list, or null for a number that is not a column (one that came in from a
    // touch or a record, or a card's place code).
    CardList* Column(int c);
    const CardList* Column(int c) const;
    // Column c's list for a c that must be a column: anything else is a bug, asserted; a
    // player's build gets an empty list that belongs to no column.
    CardList& ColumnAt(int c);
    const CardList& ColumnAt(int c) const;
    int AbleToMove(int c) const;
    bool MaskShown(const engine::SpriteWidget* mask) const;
    // For maskForDealCard this is the rules' switch; the blocker also stays up while a step
    // below is pending.
    void SetMaskShown(engine::SpriteWidget* mask, bool shown);
    // The table takes no input: the rules' switch is on or a step is pending.
    bool IsBusy() const { return dealMaskOn || StepsPending(); }
    // Steps that no timer of the rules covers but whose end changes the board or the
    // statistics: the wait for the win screen and every flip (a column's new last card
    // turning up, an undone deal's cards turning down on their way home). While one is
    // pending the table's inputs (cards, columns, background, undo, hint, pause, stock,
    // back key) are ignored, as during a deal: none is worth keeping for later, and each
    // lasts at most 0.4 s except the win wait, after which the table is gone.
    bool StepsPending() const;
    // Shows or hides maskForDealCard as IsBusy says.
    void RefreshDealMask();
    // Brings every pending step to its end as if its time had run out (see GameDataSave).
    void CompletePendingSteps();

    // Page (table/GamePage.cpp).
    void Initialize() override;
    void Show(bool dispaly) override;
    void SetActive();
    void OnPauseRelease(engine::GameObject* go) override;
    void Update() override;
    void OnDestroy() override;
    void GameDataSave();
    void GameDataGet();

    // Deck (rules/Deck.cpp).
    void InitCards();
    void InitialCards();
    void WashCards();
    void InitialRestartCards();
    void ClearLists();
    PokerCard* MakeCard(Suit suit, int number);

    // Board state and the opening deal (rules/OpeningDeal.cpp).
    void IntialGame() override;
    void GameUpdate() override;
    void DealCards();
    void OnBtnTipRelease(engine::GameObject* go);

    // Moves (rules/Moves.cpp).
    void RefreshSelected(bool sound = true);
    void SetPokerCardList_Deal_ParaList_isMoveIn_Allowed(int column);
    bool CardsFromSelectedToPlayPool(int index, bool quickBackSite = false, bool click = false);
    void CheckLastCard(int columu);

    // Stock deal (rules/StockDeal.cpp).
    void ClickCardBackToOpen(PokerCard* pcard);

    // Completed runs, win and loss (rules/Runs.cpp).
    void CheckCanCollect();
    void CollectCard(int index, int cardcount);
    void CheckIsWin();
    engine::Sequence Wait(float waitTime);
    // The loss test after a move; true when the game-over pop-up was opened.
    bool CheckGameOver();
    // True when the bottom 13 cards of the column run King to Ace in one suit, face up.
    bool HasCompletedRun(int column) const;

    // Undo (rules/Undo.cpp).
    void OnPopStepRelease(engine::GameObject* go);
    // Reverses one step on the board; false (logged) when the step does not fit it.
    bool UodoStep(const StepAction& step);

    // Hint (rules/Hint.cpp).
    void OnHintRelease(engine::GameObject* go);
    void Hint();
    void OperateHint();
    void GetAllOpenCardsInTwoColumns(int indexOne, int indexTwo);
    void GetAllOpenCardInAColumn(int index);
    void GetCheckedCardsFromAColumn(int column, bool iseffect = false);
    void CheckEffectSetFalse();

    // Score, move counter and clock (rules/Score.cpp).
    void ChangeScore(int delta);
    void AddMoveCount();
    void ShowScore();
    void ShowSteps();
    void ShowHighScore();
    void AdvanceClock(double dt);
    void CaculateTime(double totalTime);
    static std::string ClockText(double totalTime);

    // Choosing the target of a move (rules/MoveTargets.cpp).
    void OnPlayerSelected(PokerCard* thispokercard);
    void OnPlayerRelease(PokerCard* thispokercard);
    void OnPlayerReleased(int cardColumn, int toColumn, bool reselect,
                          bool cantmovecancelselect = false, bool click = false);
    void OnBgClick(engine::Vec3 localPos);
    void OnCardAreaRelease(engine::GameObject* go);
    void OnPlayerDoubleClick(PokerCard* thispokercard);
    void OnBgDoubleClick(engine::SpriteWidget* bgSprite);
    void DoubleClickToMove();

    // Column layout (table/ColumnLayout.cpp).
    void RefreshColumnMask(int index, bool maskenable = true);
    void RefreshAllColumnMask();
    void ResetCardSpace(int column);
    void CalcColumnSpace(int column);
    engine::Vec3 RefreshColumnSite(int column, bool quick = false, int expect = -1,
                                   bool downUpQuick = true, float delay = 0);
    engine::Vec3 RefreshColumnSite(int column, float moveTime, float delay = 0,
                                   bool cancollect = false);
    void RefreshColumnInfo(int column, bool quick = false);
    void RefreshAllColumnSite(bool quick = false);
    void RefreshWashedCardListCollider();
    // The gap between card i-1 and card i of the column (i >= 1).
    float GapAbove(int column, int i) const;

    // Dragging and table gestures (table/Gestures.cpp).
    void OnBgDragStart(engine::Vec3 localPos);
    void OnBgDrag(engine::Vec3 delta);
    void OnBgDragEnd();
    void BackToTheOriginalColumnByTween(bool quicksite);
    void CancelSelectedCardList(bool quick);

  private:
    void BuildCounters();
    void BuildButtons();
    void BuildPlaceholders();
    void BuildMasks();
    void BindCard(PokerCard* card);
    void RepairContinuedBoard();
    void DestroyCards(CardList& list);
    engine::Sequence SettleTimer(float seconds, bool cancollect);
    engine::Sequence StockDealTimer(float seconds);
    engine::Sequence CollectTimer(float seconds, int index);
    engine::Sequence UndoFollowUpTimer(float seconds);
    void ApplyRemovalUndo(const StepAction& step);
    static engine::ObjRef<GamePage> _instance;

    CardList spareColumn;          // ColumnAt's stand-in for a column that is not there
    bool dealMaskOn = true;        // the rules' switch of maskForDealCard; built shown
    bool winPending = false;       // the last run is home and the win screen is awaited
    bool completingSteps = false;  // CompletePendingSteps is running
};
