// Hints: the useful moves on the table, shown one at a time over a dimmed table.
#include "data/Board.h"
#include "shell/GameRoot.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"

using engine::GameObject;

void GamePage::OnHintRelease(GameObject*) {
    Hint();
}

void GamePage::Hint() {
    CancelSelectedCardList(/*quick=*/true);
    CheckEffectSetFalse();
    if (!checkHint) {
        currentHint = -1;
        checkHint = true;
        OperateHint();
    }
    if (HintObjList.empty()) {
        if (washedCardsList.empty()) {
            SetMaskShown(maskForCheck, false);
            if (screenHooks().showGameOver) screenHooks().showGameOver();
            return;
        }
        SetMaskShown(maskForCheck, true);
        GetAllOpenCardInAColumn(Board::Stock);
        if (GameRoot* root = GameRoot::Instance()) root->PlayOneShot("hint");
        return;
    }
    currentHint += 1;
    if (currentHint >= static_cast<int>(HintObjList.size()) || currentHint < 0) currentHint = 0;
    SetMaskShown(maskForCheck, true);
    if (GameRoot* root = GameRoot::Instance()) root->PlayOneShot("hint");
    const HintObj hint = HintObjList[static_cast<std::size_t>(currentHint)];
    GetAllOpenCardsInTwoColumns(hint.From, hint.To);
}

void GamePage::OperateHint() {
    HintObjList.clear();
    for (int i = 0; i < Board::Columns; ++i) {
        const CardList& source = ColumnAt(i);
        const int runStart = AbleToMove(i);
        // A stale or missing run mark means there is nothing sound to suggest here.
        if (source.empty() || runStart < 0 || runStart >= static_cast<int>(source.size())) continue;
        const PokerCard* R = source[static_cast<std::size_t>(runStart)];
        const PokerCard* S = source.back();
        for (int j = 0; j < Board::Columns; ++j) {
            if (j == i) continue;
            const CardList& target = ColumnAt(j);
            // A run goes to an empty column only when that uncovers a card above it.
            if (target.empty()) {
                if (runStart >= 1) HintObjList.emplace_back(i, j);
                continue;
            }
            const int targetRun = AbleToMove(j);
            if (targetRun < 0 || targetRun >= static_cast<int>(target.size())) continue;
            const PokerCard* T = target.back();
            const PokerCard* U = target[static_cast<std::size_t>(targetRun)];
            // Part of a run is suggested only where it extends a same-suit run headed by a
            // King, which it brings closer to complete; elsewhere only a whole run that fits.
            if (T->CardSuit == R->CardSuit && U->CardNumber == Board::King &&
                R->CardNumber != Board::King && R->CardNumber >= T->CardNumber - 1 &&
                S->CardNumber < T->CardNumber)
                HintObjList.emplace_back(i, j);
            else if (T->CardNumber == R->CardNumber + 1)
                HintObjList.emplace_back(i, j);
        }
    }
}

void GamePage::GetAllOpenCardsInTwoColumns(int indexOne, int indexTwo) {
    checkedCardsList.clear();
    GetCheckedCardsFromAColumn(indexOne, /*iseffect=*/true);
    GetCheckedCardsFromAColumn(indexTwo, /*iseffect=*/false);
    SelectedCardColumn = indexOne;
    RefreshSelected(/*sound=*/true);
}

void GamePage::GetAllOpenCardInAColumn(int index) {
    checkedCardsList.clear();
    GetCheckedCardsFromAColumn(index, /*iseffect=*/true);
}

void GamePage::GetCheckedCardsFromAColumn(int column, bool iseffect) {
    if (const CardList* list = Column(column)) {
        const int start = AbleToMove(column);
        if (list->empty() || start < 0) return;
        for (std::size_t k = static_cast<std::size_t>(start); k < list->size(); ++k) {
            PokerCard* card = (*list)[k];
            card->SetIsChecking(true);
            if (iseffect) card->SetDoScale(true);
            checkedCardsList.push_back(card);
        }
        if (iseffect) KeepEnlargedOnScreen(CardList(list->begin() + start, list->end()));
    } else if (column == Board::Stock && !washedCardsList.empty()) {
        PokerCard* top = washedCardsList.back();
        top->SetIsChecking(true);
        top->SetScaleEffect(true);
        checkedCardsList.push_back(top);
    }
}

void GamePage::CheckEffectSetFalse() {
    SetMaskShown(maskForCheck, false);
    for (PokerCard* card : checkedCardsList) {
        card->SetIsChecking(false);
        card->SetScaleEffect(false);
        card->SetDoScale(false);
    }
    checkedCardsList.clear();
}
