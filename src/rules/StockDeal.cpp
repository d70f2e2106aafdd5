// Dealing a row of ten cards from the stock.
#include "data/Board.h"
#include "data/PlayOptions.h"
#include "shell/GameRoot.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"

void GamePage::ClickCardBackToOpen(PokerCard*) {
    CheckEffectSetFalse();
    if (washedCardsList.size() < Board::Columns) return;
    CancelSelectedCardList(/*quick=*/true);
    bool anyEmpty = false;
    bool anyCovered = false;
    for (int c = 0; c < Board::Columns; ++c) {
        if (ColumnAt(c).empty()) anyEmpty = true;
        if (AbleToMove(c) >= 1) anyCovered = true;
    }
    // An empty column alone does not refuse the deal; AbleToMove must also give at least 1 for
    // some column.
    if (anyEmpty && anyCovered) {
        if (screenHooks().showKingOnlyPrompt) screenHooks().showKingOnlyPrompt();
        return;
    }
    // Checked before the step is recorded, so a refused deal leaves no undo entry and costs no
    // move or point.
    if (IsBusy()) return;
    checkHint = false;
    StepAction step;
    // UodoStep recognises a stock deal by exactly this From and To pair.
    step.From = Board::Stock;
    step.To = Board::NoColumn;
    step.CardCount = Board::Columns;
    step.PreCardIsBack = false;
    StepActions->push_back(step);
    AddMoveCount();
    ChangeScore(-1);

    float d = 0;
    for (int i = 0; i < Board::Columns; ++i) {
        PokerCard* card = washedCardsList.back();
        CardList& column = ColumnAt(i);
        card->IsInGamePool = true;
        card->SetDraggable(false);
        card->DragOrNot = false;
        card->SetMoveDelay(d);
        card->CardColumn = i;
        // Taken before the push, when the size is still the new card's index: in a column of five
        // it gets index 5.
        card->CardIndex = static_cast<int>(column.size());
        if (card->CardBgBoxCollider2D) card->CardBgBoxCollider2D->SetEnabled(false);
        if (card->CardBackBoxCollider2D) card->CardBackBoxCollider2D->SetEnabled(false);
        card->SetCurrentDepth(Board::StockDealFlight - Board::DepthStep * i);
        // The card joins its column before mask, spacing and site are worked out, so they already
        // count it and size - 1 is its own index.
        column.push_back(card);
        RefreshColumnMask(i, /*maskenable=*/false);
        CalcColumnSpace(i);
        const engine::Vec3 p =
            RefreshColumnSite(i, /*quick=*/false, /*expect=*/static_cast<int>(column.size()) - 1,
                              /*downUpQuick=*/true, d);
        // The size now includes this card: landing on five cards, it is given a depth of seven
        // DepthSteps.
        card->DealCard(p, d, /*opencard=*/true,
                       Board::DepthStep * static_cast<int>(column.size()) + Board::DepthStep,
                       /*refreshSite=*/true, /*refreshMask=*/false);
        washedCardsList.pop_back();
        d += 0.07f;
    }
    // The mask stays up during the flights. CheckCanCollect hides it when no run is complete;
    // otherwise CollectTimer does so after the removal.
    SetMaskShown(maskForDealCard, true);
    StartSequence(StockDealTimer(d));
    RefreshWashedCardListCollider();
    if (GameRoot* root = GameRoot::Instance()) root->PlayOneShot("deal_one");
}

// Runs are looked for only after the wait, ten staggers of 0.07 or 0.7 seconds before MotionTime,
// since the deal itself may have completed some.
engine::Sequence GamePage::StockDealTimer(float seconds) {
    co_await engine::Wait(PlayOptions::MotionTime(seconds));
    CheckCanCollect();
}
