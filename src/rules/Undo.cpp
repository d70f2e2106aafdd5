// Unlimited undo: every move, stock deal and removal is taken back step by step.
#include "data/Board.h"
#include "data/PlayOptions.h"
#include "device/Debugger.h"
#include "shell/GameRoot.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"
#include "table/UIDragAndDropController.h"

using engine::GameObject;

void GamePage::OnPopStepRelease(GameObject*) {
    CancelSelectedCardList(/*quick=*/true);
    CheckEffectSetFalse();
    if (popStepTime > 0) return;
    checkHint = false;
    popStepTime = 0.13f;
    if (StepActions->empty()) return;
    const StepAction last = StepActions->back();
    if (!UodoStep(last)) {
        // A step that no longer fits the board would block every undo behind it.
        StepActions->pop_back();
        return;
    }
    // Undo is never free: a point, and a removal's hundred comes off again; it counts as a
    // move too.
    int change = -1;
    if (last.To == Board::Foundation) {
        SetMaskShown(maskForDealCard, true);
        StartSequence(UndoFollowUpTimer(0.36f));
        change = -100;
    }
    ChangeScore(change);
    StepActions->pop_back();
    AddMoveCount();
    if (GameRoot* root = GameRoot::Instance()) root->PlayOneShot("undo");
}

engine::Sequence GamePage::UndoFollowUpTimer(float seconds) {
    co_await engine::Wait(PlayOptions::MotionTime(seconds));
    SetMaskShown(maskForDealCard, false);
    if (StepActions->empty()) co_return;
    const StepAction previous = StepActions->back();
    UodoStep(previous);
    StepActions->pop_back();
    // A deal that completed two runs recorded two removals: the second one is taken back
    // with its points too, before the deal itself.
    if (previous.To == Board::Foundation) {
        ChangeScore(-100);
        SetMaskShown(maskForDealCard, true);
        StartSequence(UndoFollowUpTimer(seconds));
    }
}

namespace {

// The card a step left exposed at the bottom of `from`: back to its index, and face down
// again when the step had turned it up. Returns its depth, 0 for an empty column.
int CoverExposed(GamePage::CardList& from, bool preCardIsBack) {
    if (from.empty()) return 0;
    PokerCard* exposed = from.back();
    exposed->CardIndex = static_cast<int>(from.size()) - 1;
    const int depth = exposed->CurrentDepth();
    if (preCardIsBack) exposed->TurnDownAtOnce();
    return depth;
}

// Lays out column `from` with `cards` just appended from index e on, and slides those cards
// to their slots below the exposed card (drawn at pDepth), `stagger` seconds apart.
void SendHome(GamePage& page, const GamePage::CardList& cards, int from, int e, int pDepth,
              float stagger) {
    page.RefreshColumnInfo(from, /*quick=*/false, /*expect=*/e);
    const GamePage::CardList& column = page.ColumnAt(from);
    engine::Vec3 slot = page.FirstSlot(from);
    if (e > 0)
        slot = column[static_cast<std::size_t>(e) - 1]->TargetPosByTween -
               engine::Vec3{0, page.GapAbove(from, e), 0};
    const float run =
        page.PokerCardList_Deal_ParaList[static_cast<std::size_t>(from)].showDescendingShow;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (i > 0) slot -= engine::Vec3{0, run, 0};
        cards[i]->MoveTo(slot, 0.1f, stagger * static_cast<float>(i),
                         pDepth + Board::DepthStep + Board::DepthStep * static_cast<int>(i));
        cards[i]->SetLayoutScale(page.ColumnScale(from), 0.1f);
    }
}

}  // namespace

bool GamePage::UodoStep(const StepAction& step) {
    // A step that moved nothing has nothing to take back.
    if (step.From == step.To || step.CardCount < 1) return true;
    const bool fromColumn = Column(step.From) != nullptr;
    if (fromColumn && Board::IsColumn(step.To)) return UndoMove(step);
    if (step.From == Board::Stock && step.To == Board::NoColumn) return UndoStockDeal();
    if (fromColumn && step.To == Board::Foundation) return UndoRemoval(step);
    Debugger::Error("Undo: step {0} does not fit the board", step.ToString());
    return false;
}

bool GamePage::UndoMove(const StepAction& step) {
    CardList& from = ColumnAt(step.From);
    CardList& to = ColumnAt(step.To);
    const int count = step.CardCount;
    if (static_cast<int>(to.size()) < count) {
        Debugger::Error("Undo: column {0} holds {1} card(s), the step takes {2}", step.To,
                        to.size(), count);
        return false;
    }
    const int e = static_cast<int>(from.size());
    const int pDepth = CoverExposed(from, step.PreCardIsBack);
    const CardList moved(to.end() - count, to.end());
    for (int i = 0; i < count; ++i) {
        PokerCard* card = moved[static_cast<std::size_t>(i)];
        card->SetCurrentDepth(Board::UndoMoveFlight - Board::DepthStep * (count - i));
        card->CardColumn = step.From;
        card->CardIndex = e + i;
        from.push_back(card);
    }
    SendHome(*this, moved, step.From, e, pDepth, /*stagger=*/0);
    to.erase(to.end() - count, to.end());
    RefreshColumnInfo(step.To);
    return true;
}

bool GamePage::UndoStockDeal() {
    for (int c = 0; c < Board::Columns; ++c)
        if (ColumnAt(c).empty()) {
            Debugger::Error("Undo: column {0} is empty, the stock deal cannot be taken back", c);
            return false;
        }
    // The stock's depths are renumbered when they do not end where its size says.
    int t = washedCardsList.empty() ? 0 : washedCardsList.back()->CurrentDepth();
    if (t != Board::DepthStep * static_cast<int>(washedCardsList.size())) {
        for (std::size_t k = 0; k < washedCardsList.size(); ++k)
            washedCardsList[k]->SetCurrentDepth(Board::DepthStep * (static_cast<int>(k) + 1));
        t = Board::DepthStep * static_cast<int>(washedCardsList.size());
    }
    // Column 9 first, so the stock gets its order back: column 0's card, dealt first, ends
    // on top.
    for (int i = 0; i < Board::Columns; ++i) {
        PokerCard* card = ColumnAt(Board::Columns - 1 - i).back();
        card->IsInGamePool = false;
        card->SetBackTint(false);
        card->SetCurrentDepth(Board::UndoDealFlight - Board::DepthStep * i);
        const int s = static_cast<int>(washedCardsList.size());
        const engine::Vec3 target = StockSlot(s);
        card->StartSequence(card->OpenToBackProcess(target, t + Board::DepthStep * (i + 1), 0.12f,
                                                    0.03f * static_cast<float>(i)));
        card->SetLayoutScale(1, 0.12f);
        card->CardColumn = Board::Stock;
        card->CardIndex = s;
        washedCardsList.push_back(card);
    }
    // The columns are laid out again by each card's flight, halfway home.
    for (int c = 0; c < Board::Columns; ++c)
        ColumnAt(c).pop_back();
    RefreshWashedCardListCollider();
    return true;
}

bool GamePage::UndoRemoval(const StepAction& step) {
    if (CollectionCardsList_1.size() < Board::Ranks) {
        Debugger::Error("Undo: the foundation holds {0} card(s), a removal takes {1}",
                        CollectionCardsList_1.size(), Board::Ranks);
        return false;
    }
    CardList& from = ColumnAt(step.From);
    const int e = static_cast<int>(from.size());
    const int pDepth = CoverExposed(from, step.PreCardIsBack);
    // The King first: the run comes back in column order.
    const CardList run(CollectionCardsList_1.rbegin(),
                       CollectionCardsList_1.rbegin() + Board::Ranks);
    for (int i = 0; i < Board::Ranks; ++i) {
        PokerCard* card = run[static_cast<std::size_t>(i)];
        if (card->DragAndDropController) card->DragAndDropController->SetEnabled(true);
        card->CollectOrNot = false;
        card->SetCurrentDepth(Board::UndoRemovalFlight - Board::DepthStep * i);
        card->CardColumn = step.From;
        card->CardIndex = e + i;
        from.push_back(card);
    }
    SendHome(*this, run, step.From, e, pDepth, /*stagger=*/0.02f);
    CollectionCardsList_1.erase(CollectionCardsList_1.end() - Board::Ranks,
                                CollectionCardsList_1.end());
    return true;
}
