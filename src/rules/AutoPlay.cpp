// Lines of the solver played by the table's own moves: the Finish button, and the winning
// line of a lost deal watched from its start.
#include "data/Board.h"
#include "data/GameData.h"
#include "data/SavedGameCheck.h"
#include "device/Debugger.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"
#include "model/SolverTask.h"
#include "shell/ButtonEle.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"

namespace {

// The Finish button's search: the rest of a game with every card face up is small.
SolveLimits FinishLimits() {
    // In slices of 1000 positions, one for each call of FinishUpdate, a search that uses up this
    // budget is spread over 200 calls.
    SolveLimits limits;
    limits.nodes = 200000;
    limits.seconds = 1e9;  // the node budget decides, the same on every machine
    return limits;
}

BoardModel::Card ModelCard(const PokerCard* card) {
    return BoardModel::MakeCard(card->CardSuit, card->CardNumber, card->IsBack());
}

}  // namespace

GamePage::GamePage() = default;
GamePage::~GamePage() = default;

// Builds the board the solver works on from the cards on the table. RefreshSelected takes a lifted
// run out of its column, so the run is appended here to the column it came from, after the cards
// left there. With nothing lifted, -1 matches no column.
BoardModel GamePage::TableModel() const {
    BoardModel b;
    const int lifted = SelectedCardsList.empty() ? -1 : SelectedCardsList.front()->CardColumn;
    for (int c = 0; c < Board::Columns; ++c) {
        for (const PokerCard* card : ColumnAt(c))
            b.Append(c, ModelCard(card));
        if (c == lifted)
            for (const PokerCard* card : SelectedCardsList)
                b.Append(c, ModelCard(card));
    }
    std::vector<BoardModel::Card> stock;
    for (const PokerCard* card : washedCardsList)
        stock.push_back(ModelCard(card));
    b.SetStock(stock);
    // The foundation is read in whole groups of Ranks cards, the suit coming from the first of
    // each. A list of two times Ranks gives k = 0 and k = Ranks, so two runs; an incomplete group
    // at the end is not counted.
    for (std::size_t k = 0; k + Board::Ranks <= CollectionCardsList_1.size(); k += Board::Ranks)
        b.AddRunHome(CollectionCardsList_1[k]->CardSuit);
    return b;
}

// Returns false and leaves `out` untouched when the recorded order does not fit. The check must
// stay ahead of the loop, which indexes the record by the size of the order.
bool GamePage::DealtModel(BoardModel& out) {
    const auto& deck = GameData::Instance().PokerCardsListForRestart;
    if (!SavedGameCheck::RestartListFits(deck)) return false;
    Deal::Order order;
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = {deck[k].CardSuit, deck[k].CardNumber};
    out = BoardModel::Opening(order);
    return true;
}

void GamePage::OnFinishRelease(engine::GameObject*) {
    if (finishLine.empty() || autoPlay.active || IsBusy()) return;
    CancelSelectedCardList(/*quick=*/true);
    CheckEffectSetFalse();
    // The line is handed to AutoPlayUpdate, which plays it from step 0 without waiting for a first
    // beat. Emptying finishLine afterwards makes a second press find nothing to play.
    autoPlay = {true, false, std::move(finishLine), 0, 0};
    finishLine.clear();
    if (btnFinish) btnFinish->gameObject()->SetActive(false);
}

void GamePage::FinishUpdate() {
    if (!finishTask) finishTask = std::make_unique<SolverTask>();
    auto hide = [this] {
        if (btnFinish && btnFinish->gameObject()->activeSelf())
            btnFinish->gameObject()->SetActive(false);
    };
    // A line is looked for only while the stock is empty, the foundation is not yet full and
    // nothing else is playing moves. As soon as one of these fails, the search, its line and the
    // button all go together.
    bool faceUp = washedCardsList.empty() && CollectionCardsList_1.size() < Board::Cards &&
                  !winPending && !autoPlay.active && !watch;
    for (int c = 0; c < Board::Columns && faceUp; ++c)
        for (const PokerCard* card : ColumnAt(c))
            if (card->IsBack() || card->FacePending()) faceUp = false;
    if (!faceUp) {
        if (finishAsked) finishTask->Cancel();
        finishAsked = false;
        finishLine.clear();
        hide();
        return;
    }
    // TableModel counts a lifted run as still in its column, so merely picking cards up does not
    // change the board and does not restart the search.
    const BoardModel board = TableModel();
    // finishAsked stays set after the answer has been taken, so an unchanged board is searched
    // once, even when the answer is that no line was found.
    if (!finishAsked || !(board == finishBoard)) {
        // The board has changed: the old answer is for another one.
        finishBoard = board;
        finishAsked = true;
        finishLine.clear();
        hide();
        finishTask->Start(board, FinishLimits());
    }
    // Ticking before Take lets a search that ends within this slice show its button in the same
    // call.
    finishTask->Tick();
    if (auto result = finishTask->Take()) {
        if (result->verdict == Verdict::Winnable && !result->line.empty()) {
            finishLine = std::move(result->line);
            if (btnFinish) btnFinish->gameObject()->SetActive(true);
        }
    }
}

// Plays at most one step per call and waits while the table is busy, so that a step starts from a
// table that has settled.
void GamePage::AutoPlayUpdate() {
    if (!autoPlay.active || IsBusy()) return;
    // The call that uses up the beat still returns: 0.01 left and a frame of 0.016 gives -0.006,
    // and the next call plays the step.
    if (autoPlay.beat > 0) {
        autoPlay.beat -= engine::Time::unscaledDeltaTime();
        return;
    }
    if (autoPlay.next >= autoPlay.line.size()) {
        StopAutoPlay();
        return;
    }
    const ModelStep step = autoPlay.line[autoPlay.next];
    // The line is played only as long as the table is where the line expects it.
    BoardModel expected = TableModel();
    // The step is tried on the model first, a copy, so a step that does not fit leaves the table
    // as it is.
    if (!expected.Play(step)) {
        Debugger::Error("The line played out stops at step {0}: it does not fit the table",
                        autoPlay.next);
        StopAutoPlay();
        return;
    }
    ++autoPlay.next;
    PlayStep(step);
    autoPlay.beat = kAutoPlayBeat;
}

void GamePage::PlayStep(const ModelStep& step) {
    // Raised only around the calls below, so code that runs inside them can tell an automatic move
    // from the player's.
    autoPlay.acting = true;
    if (step.IsDeal()) {
        ClickCardBackToOpen(nullptr);
    } else {
        // RefreshSelected is a toggle: with a run still lifted it would put that one back instead
        // of lifting the step's.
        CancelSelectedCardList(/*quick=*/true);
        SelectedCardColumn = step.From;
        RefreshSelected(/*sound=*/true);
        // NoColumn as the pressed column cannot equal the source, so this is not taken for a tap
        // on the lifted run. Naming the target skips the search for a drop column.
        OnPlayerReleased(Board::NoColumn, step.To);
    }
    autoPlay.acting = false;
}

void GamePage::StopAutoPlay() {
    autoPlay = {};
}

void GamePage::WatchWinningLine(std::vector<ModelStep> line) {
    GameData& data = GameData::Instance();
    if (line.empty() || watch || !SavedGameCheck::RestartListFits(data.PokerCardsListForRestart))
        return;
    CancelSelectedCardList(/*quick=*/true);
    CheckEffectSetFalse();
    StopAutoPlay();
    // The lost game goes into the record first: it is what a save stores while the line
    // plays, so that a kill or Save & Exit meanwhile keeps the player's game.
    data.IsContinue = false;
    GameDataSave();
    auto lost = std::make_unique<WatchedGame>();
    lost->board = data.PokerCardOptionsLists;
    // Copied by value, because StepActions is given a new list below and the replay records its
    // own steps there.
    lost->steps = *StepActions;
    lost->score = data.score;
    lost->moves = data.steps;
    lost->seconds = data.playTotalTime;
    lost->clock = data.playTimeShow.value_or("00:00:00");
    lost->clockTime = clockTime;
    // The deal again, as a replay deals it; the record's undo list is the lost game's.
    StepActions = std::make_shared<std::vector<StepAction>>();
    data.IsRestart = true;
    IntialGame();
    watch = std::move(lost);
    autoPlay = {true, false, std::move(line), 0, 0};
}

// Leaves the replay by writing the lost game back into the record and loading the table from it.
// Does nothing when no line is being watched.
void GamePage::EndWatching() {
    if (!watch) return;
    StopAutoPlay();
    StopAllSequences();
    winPending = false;
    // Must come before watch is reset, since it reads the stored game from it; the clock is copied
    // out for the same reason.
    PutLostGameInRecord();
    const double clock = watch->clockTime;
    watch.reset();
    StepActions = std::make_shared<std::vector<StepAction>>();
    GameDataGet();
    clockTime = clock;
    for (int c = 0; c < Board::Columns; ++c)
        RefreshColumnMask(c, /*maskenable=*/true);
    RefreshAllColumnSite(/*quick=*/true);
    SetMaskShown(maskForDealCard, false);
    RefreshDealMask();
    if (screenHooks().showGameOver) screenHooks().showGameOver();
}

// Needs a watched game: watch is dereferenced without a test, and EndWatching has made sure of it.
void GamePage::PutLostGameInRecord() {
    GameData& data = GameData::Instance();
    data.PokerCardOptionsLists = watch->board;
    data.stepActions = std::make_shared<std::vector<StepAction>>(watch->steps);
    data.score = watch->score;
    data.steps = watch->moves;
    data.playTotalTime = watch->seconds;
    data.playTimeShow = watch->clock;
    data.state = GameState::Playing;
}

void GamePage::ShowNotice(const std::string& text, float seconds) {
    if (!noticeLabel) return;
    noticeLabel->SetText(text);
    noticeLabel->gameObject()->SetActive(true);
    StartSequence(NoticeTimer(seconds));
}

engine::Sequence GamePage::NoticeTimer(float seconds) {
    co_await engine::Wait(seconds);
    // The label is tested again because it may have gone during the wait.
    if (noticeLabel) noticeLabel->gameObject()->SetActive(false);
}
