// Dragging a picked-up run over the table background, putting a run back, and the keys
// that pick a column or deal.
#include "data/Board.h"
#include "device/Assert.h"
#include "table/GameConfig.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"

using engine::Vec3;

void GamePage::OnBgDragStart(Vec3 localPos) {
    CheckEffectSetFalse();
    if (localPos.y > ColumnTopY() || SelectedCardsList.empty()) return;
    bgDragDelta = {};
    const CardList* source = Column(SelectedCardsList.front()->CardColumn);
    const float gap = source
                          ? PokerCardList_Deal_ParaList[static_cast<std::size_t>(
                                                            SelectedCardsList.front()->CardColumn)]
                                .showDescendingShow
                          : GameConfig::DealDescendingShowSpace;
    for (std::size_t k = 0; k < SelectedCardsList.size(); ++k) {
        PokerCard* card = SelectedCardsList[k];
        card->PlaceAt(localPos - Vec3{0, static_cast<float>(k) * gap, 0});
        card->SetDraggable(true);
        if (k > 0) card->gameObject()->localScale = card->RestScale();
    }
}

void GamePage::OnBgDrag(Vec3 delta) {
    if (SelectedCardsList.empty()) return;
    for (PokerCard* card : SelectedCardsList) {
        card->gameObject()->localPosition += delta;
        if (card->IsEnlarged()) card->gameObject()->localScale = card->RestScale();
    }
    bgDragDelta += delta;
}

void GamePage::OnBgDragEnd() {
    if (SelectedCardsList.empty()) return;
    PokerCard* first = SelectedCardsList.front();
    // The flag read here is the one the previous drag of this card left.
    const float offset = first->DragLeft ? 383.f : 403.f;
    const int target = static_cast<int>(first->gameObject()->localPosition.x + offset) / 80;
    for (PokerCard* card : SelectedCardsList) {
        card->DragOrNot = true;
        card->DragLeft = bgDragDelta.x <= 0;
    }
    OnPlayerReleased(Board::NoColumn, target, {.cantmovecancelselect = true});
    SelectedCardsList.clear();
}

void GamePage::BackToTheOriginalColumnByTween(bool quicksite) {
    if (SelectedCardsList.empty()) return;
    const int s = SelectedCardsList.front()->CardColumn;
    CardList* column = Column(s);
    if (!FENNICK_ASSERT(column, "the lifted run's column {0} is not on the board", s)) return;
    const int n = static_cast<int>(column->size());
    PokerCard* L = n > 0 ? column->back() : nullptr;
    int lDepth = 0;
    if (L) {
        L->CardIndex = n - 1;
        // Mid-slide the card is drawn raised; the run lands on top of where it rests.
        L->FinishMotion();
        lDepth = L->CurrentDepth();
    }
    for (PokerCard* card : SelectedCardsList) {
        card->SetIsSelecting(false);
        // Raised while it travels, above the column it returns to.
        card->SetCurrentDepth(card->CurrentDepth() + Board::LiftRaise);
        card->SetDraggable(false);
        card->DragOrNot = false;
        card->CardIndex = static_cast<int>(column->size());
        column->push_back(card);
    }
    // The mark may have been taken while the run was away (a column refreshed meanwhile).
    RefreshColumnInfo(s, quicksite, /*expect=*/n);
    const PokerCardList_Deal_Para& para = PokerCardList_Deal_ParaList[static_cast<std::size_t>(s)];
    Vec3 slot = FirstSlot(s);
    if (L) {
        const float gap = L->IsBack()                    ? para.notShowSpace
                          : L->CardIndex < AbleToMove(s) ? para.showSpace
                                                         : para.showDescendingShow;
        slot = L->TargetPosByTween - Vec3{0, gap, 0};
    }
    int d = lDepth + 5;
    for (std::size_t k = 0; k < SelectedCardsList.size(); ++k, d += 5) {
        PokerCard* card = SelectedCardsList[k];
        if (k > 0) slot -= Vec3{0, para.showDescendingShow, 0};
        if (quicksite) {
            card->PlaceAt(slot);
            card->SetCurrentDepth(d);
        } else {
            card->MoveTo(slot, 0.1f, 0, d);
        }
        card->SetLayoutScale(ColumnScale(s), quicksite ? 0 : 0.1f);
    }
}

void GamePage::CancelSelectedCardList(bool quick) {
    if (SelectedCardsList.empty()) return;
    BackToTheOriginalColumnByTween(quick);
    SelectedCardsList.clear();
}

void GamePage::OnColumnKey(int column) {
    CardList* list = Column(column);
    if (!list) return;
    // What a tap's press would have recorded: the column and its last card.
    SelectedCardColumn = column;
    SelectedCardTransform.Reset(list->empty() ? nullptr : list->back()->gameObject());
    if (SelectedCardsList.empty()) {
        if (!list->empty()) OnPlayerSelected(list->back());
        liftedByPress = false;  // a key lifts; no release follows
        return;
    }
    if (SelectedCardsList.front()->CardColumn == column) {
        CheckEffectSetFalse();
        BackToTheOriginalColumnByTween(/*quicksite=*/true);
        SelectedCardsList.clear();
        return;
    }
    CheckEffectSetFalse();
    checkHint = false;
    OnPlayerReleased(column, column, {.reselect = true});
    liftedByPress = false;
}

void GamePage::OnStockKey() {
    if (!washedCardsList.empty()) ClickCardBackToOpen(washedCardsList.back());
}
