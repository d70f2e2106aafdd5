// Completed King-to-Ace runs leave for the foundation; the win and the loss.
#include "data/Board.h"
#include "data/PlayOptions.h"
#include "device/Assert.h"
#include "engine/tween/Tween.h"
#include "shell/GameRoot.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"
#include "table/UIDragAndDropController.h"

bool GamePage::HasCompletedRun(int column) const {
    const CardList* list = Column(column);
    if (!list || list->size() < Board::Ranks || list->back()->CardNumber != Board::Ace)
        return false;
    const std::size_t last = list->size() - 1;
    for (std::size_t k = 1; k < Board::Ranks; ++k) {
        const PokerCard* above = (*list)[last - k];
        const PokerCard* below = (*list)[last - k + 1];
        if (above->IsBack() || above->CardSuit != below->CardSuit ||
            above->CardNumber != below->CardNumber + 1)
            return false;
    }
    return true;
}

void GamePage::CheckCanCollect() {
    bool collected = false;
    for (int c = 0; c < Board::Columns; ++c)
        if (HasCompletedRun(c)) {
            CollectCard(c, 0);
            collected = true;
        }
    if (!collected) SetMaskShown(maskForDealCard, false);
}

void GamePage::CollectCard(int index, int) {
    if (!FENNICK_ASSERT(HasCompletedRun(index), "column {0} holds no completed run", index)) return;
    CardList& column = ColumnAt(index);
    StepAction step;
    step.From = index;
    step.To = Board::Foundation;
    step.CardCount = Board::Ranks;

    const int m = static_cast<int>(CollectionCardsList_1.size());
    const int base =
        (CollectionCardsList_1.empty() ? 0 : CollectionCardsList_1.back()->CurrentDepth()) +
        Board::DepthStep;
    const engine::Vec3 pile = FoundationSlot(m);
    const int n = static_cast<int>(column.size());
    for (int k = 0; k < Board::Ranks; ++k) {
        PokerCard* card = column.back();
        const float delay = static_cast<float>(card->CardNumber - 1) * 0.03f;
        engine::Tweens::StopAll(card->gameObject());
        // A stopped slide never restores the front collider; the card lies face up.
        if (card->CardBgBoxCollider2D) card->CardBgBoxCollider2D->SetEnabled(true);
        card->SetCurrentDepth(card->CurrentDepth() + Board::HintRaise);
        card->StartSequence(card->SetCurrentDepthProcess(
            delay, Board::RemovalFlight - Board::DepthStep * n + Board::DepthStep * k));
        card->MoveTo(pile, 0.1f, delay, base + Board::DepthStep * k);
        card->SetLayoutScale(1, 0.1f);
        card->CardColumn = Board::Foundation;
        card->CollectOrNot = true;
        if (card->DragAndDropController) card->DragAndDropController->SetEnabled(false);
        CollectionCardsList_1.push_back(card);
        column.pop_back();
    }
    if (!column.empty() && column.back()->IsBack()) step.PreCardIsBack = true;
    // The mark follows the column at once; its tint and layout wait for the timer (the
    // eighth removal has none, and its column stays empty).
    RefreshColumnMask(index, /*maskenable=*/false);
    if (CollectionCardsList_1.size() < Board::Cards) {
        SetMaskShown(maskForDealCard, true);
        StartSequence(CollectTimer(0.36f, index));
    }
    ChangeScore(100);
    StepActions->push_back(step);
    if (GameRoot* root = GameRoot::Instance()) root->PlayOneShot("collect");
    CheckIsWin();
}

engine::Sequence GamePage::CollectTimer(float seconds, int index) {
    co_await engine::Wait(PlayOptions::MotionTime(seconds));
    SetMaskShown(maskForDealCard, false);
    CheckLastCard(index);
    RefreshColumnInfo(index, /*quick=*/false);
}

void GamePage::CheckIsWin() {
    if (CollectionCardsList_1.size() != Board::Cards) return;
    // Nothing else happens on the table until the win screen: it takes no input meanwhile.
    winPending = true;
    RefreshDealMask();
    StartSequence(Wait(1.9f));
}

engine::Sequence GamePage::Wait(float waitTime) {
    co_await engine::Wait(PlayOptions::MotionTime(waitTime));
    winPending = false;
    RefreshDealMask();
    // A watched winning line records no win: the lost game comes back instead.
    if (watch) {
        EndWatching();
        co_return;
    }
    if (screenHooks().showWin) screenHooks().showWin();
}

bool GamePage::CheckGameOver() {
    // A line being played wins; a position on its way with no hint left is no loss.
    if (MoveCanCollect != Board::NoColumn || !washedCardsList.empty() ||
        CollectionCardsList_1.size() >= Board::Cards || autoPlay.active)
        return false;
    OperateHint();
    if (!HintObjList.empty()) return false;
    SetMaskShown(maskForCheck, false);
    if (screenHooks().showGameOver) screenHooks().showGameOver();
    return true;
}
