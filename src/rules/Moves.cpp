// The move engine: picking up a column's movable run and putting a run on a column.
#include "data/Board.h"
#include "device/Assert.h"
#include "shell/GameRoot.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"

// A toggle: with a run lifted it sends the run back, otherwise it lifts the movable run of
// SelectedCardColumn. Callers that want a fresh lift must cancel the old one first.
void GamePage::RefreshSelected(bool sound) {
    if (!SelectedCardsList.empty()) {
        BackToTheOriginalColumnByTween(/*quicksite=*/true);
        for (PokerCard* card : SelectedCardsList)
            card->SetIsSelecting(false);
        SelectedCardsList.clear();
    } else {
        if (CardList* column = Column(SelectedCardColumn)) {
            const int start = AbleToMove(SelectedCardColumn);
            // Without a valid run start nothing is lifted, and the list stays empty for the caller
            // to test.
            if (start >= 0 && start < static_cast<int>(column->size())) {
                for (auto it = column->begin() + start; it != column->end(); ++it) {
                    (*it)->FinishMotion();
                    (*it)->SetIsSelecting(true);
                    SelectedCardsList.push_back(*it);
                }
                // The lifted cards leave their column, so until they are put down
                // SelectedCardsList is the list that holds them, and the column ends at the card
                // beneath them.
                column->erase(column->begin() + start, column->end());
            }
        }
        if (sound)
            if (GameRoot* root = GameRoot::Instance()) root->PlayOneShot("select");
    }
    if (!SelectedCardsList.empty()) {
        KeepEnlargedOnScreen(SelectedCardsList);
        for (PokerCard* card : SelectedCardsList)
            card->SetDraggable(true);
        SetPokerCardList_Deal_ParaList_isMoveIn_Allowed(SelectedCardsList.front()->CardColumn);
    }
}

// Marks the columns where the lifted run, or its lower part, could land; DropColumn picks a drag's
// target among them. All are cleared when nothing is lifted.
void GamePage::SetPokerCardList_Deal_ParaList_isMoveIn_Allowed(int column) {
    for (int c = 0; c < static_cast<int>(PokerCardList_Deal_ParaList.size()); ++c) {
        PokerCardList_Deal_Para& para = PokerCardList_Deal_ParaList[static_cast<std::size_t>(c)];
        para.isMoveIn_Allowed = false;
        if (column == Board::NoColumn || c == column || SelectedCardsList.empty()) continue;
        const CardList* list = Column(c);
        if (!list) continue;
        if (list->empty()) {
            para.isMoveIn_Allowed = true;
            continue;
        }
        // The wanted rank must lie within the run. With 9 down to 5 lifted, a column ending in 8
        // wants 7 and is allowed; one ending in 5 wants 4 and is not, nor is one ending in a jack,
        // which wants 10.
        const int wanted = list->back()->CardNumber - 1;
        para.isMoveIn_Allowed = SelectedCardsList.front()->CardNumber >= wanted &&
                                wanted >= SelectedCardsList.back()->CardNumber;
    }
}

// Puts the lifted run, or the part that fits, on a column. False means that no card was placed
// there.
bool GamePage::CardsFromSelectedToPlayPool(int index, bool quickBackSite) {
    CardList* target = Column(index);
    if (!FENNICK_ASSERT(target, "a move onto {0}, not a column", index) ||
        !FENNICK_ASSERT(!SelectedCardsList.empty(), "a move onto {0} with nothing lifted", index))
        return false;
    // Read now, because the moves below take cards out of the list.
    const int s = SelectedCardsList.front()->CardColumn;
    if (!FENNICK_ASSERT(Column(s), "the lifted run's column {0} is not on the board", s))
        return false;

    bool completedRun = false;
    if (target->empty() && index == s) {
        // Back into the column it was lifted from, now empty: no move, no step.
        PlaceInEmptyColumn(index);
    } else if (target->empty()) {
        MoveToEmptyColumn(index, s);
    } else {
        if (!MoveOntoColumn(index, s, quickBackSite)) return false;
        // The run it completed is removed once the column has settled.
        completedRun = MoveCanCollect == index;
    }
    // With cards still lifted, the source may end in a face-down card that they are about to cover
    // again, so nothing is turned over yet.
    if (!completedRun && SelectedCardsList.empty())
        for (int c = 0; c < Board::Columns; ++c)
            CheckLastCard(c);
    RefreshColumnMask(index, /*maskenable=*/true);
    CalcColumnSpace(index);
    RefreshColumnSite(index, /*moveTime=*/0.3f, /*delay=*/0.f, /*cancollect=*/completedRun);
    return true;
}

// Appends, so a run must be passed from its top card down. The card is not taken out of
// SelectedCardsList; that is left to the caller.
void GamePage::JoinColumn(PokerCard* card, int column, engine::Vec3 slot, int depth,
                          int cardIndex) {
    card->SetIsSelecting(false);
    card->SetCurrentDepth(depth);
    card->PlaceAt(slot);
    card->CardColumn = column;
    card->CardIndex = cardIndex;
    card->SetDraggable(false);
    card->DragOrNot = false;
    ColumnAt(column).push_back(card);
}

// Cards lie 22 units apart: the first at the column's top, the third 44 below it. Depth starts at
// one step, the index at 0.
void GamePage::PlaceInEmptyColumn(int index) {
    const engine::Vec3 top = ColumnPoint(index);
    for (int k = 0; k < static_cast<int>(SelectedCardsList.size()); ++k)
        JoinColumn(SelectedCardsList[static_cast<std::size_t>(k)], index,
                   top - engine::Vec3{0, 22.f * static_cast<float>(k), 0},
                   Board::DepthStep * (k + 1), k);
}

void GamePage::MoveToEmptyColumn(int index, int s) {
    // Anything goes on an empty column, the whole run at once.
    const CardList& source = ColumnAt(s);
    StepAction step;
    step.From = s;
    step.To = index;
    step.CardCount = static_cast<int>(SelectedCardsList.size());
    // The run has already left the source, so its last card is the one the run was lying on. This
    // must be noted before CheckLastCard starts to turn it.
    step.PreCardIsBack = !source.empty() && source.back()->IsBack();
    StepActions->push_back(step);
    PlaceInEmptyColumn(index);
    SelectedCardsList.clear();
    AddMoveCount();
    ChangeScore(-1);
    // Every column rather than the source alone: cheap, and none is left ending face down.
    for (int c = 0; c < Board::Columns; ++c)
        CheckLastCard(c);
}

// With 9 8 7 6 lifted and T an 8, the search finds the 7 at b = 2: 7 and 6 join the column as two
// cards, while 9 and 8 go home.
bool GamePage::MoveOntoColumn(int index, int s, bool quickBackSite) {
    const CardList& source = ColumnAt(s);
    const int n = static_cast<int>(SelectedCardsList.size());
    PokerCard* T = ColumnAt(index).back();
    // The card that fits T goes with the cards below it, whatever their suit; the ones
    // above it stay lifted and go home.
    int b = -1;
    for (int k = n - 1; k >= 0; --k)
        if (SelectedCardsList[static_cast<std::size_t>(k)]->CardNumber == T->CardNumber - 1) {
            b = k;
            break;
        }
    // Nothing fits, so the whole run goes home before any step, score or move count is touched.
    if (b < 0) {
        BackToTheOriginalColumnByTween(quickBackSite);
        return false;
    }
    const float gap =
        PokerCardList_Deal_ParaList[static_cast<std::size_t>(index)].showDescendingShow;
    const engine::Vec3 tPos = T->CurentPosition();
    const int tDepth = T->CurrentDepth();
    const int tIndex = T->CardIndex;
    // f counts places below T: with n = 4 and b = 2 it takes cards 2 and 3, one and two gaps down,
    // with the indexes that follow T's.
    for (int f = 1; f <= n - b; ++f)
        JoinColumn(SelectedCardsList[static_cast<std::size_t>(b + f - 1)], index,
                   tPos - engine::Vec3{0, static_cast<float>(f) * gap, 0},
                   tDepth + Board::DepthStep * f, tIndex + f);
    // Tested after the cards have joined, as the run is looked for in the column itself.
    if (HasCompletedRun(index)) MoveCanCollect = index;

    StepAction step;
    step.From = s;
    step.To = index;
    step.CardCount = n - b;
    // Only a run that moves whole (b = 0) bares the card beneath. After a partial move the rest
    // returns to cover it, so it stays face down and the step does not mark it.
    if (b == 0 && !source.empty() && source.back()->IsBack()) {
        step.PreCardIsBack = true;
        CheckLastCard(s);
    }
    StepActions->push_back(step);
    ChangeScore(-1);
    AddMoveCount();

    SelectedCardsList.erase(SelectedCardsList.begin() + b, SelectedCardsList.end());
    if (!SelectedCardsList.empty()) BackToTheOriginalColumnByTween(quickBackSite);
    return true;
}

void GamePage::CheckLastCard(int columu) {
    CardList* column = Column(columu);
    if (!FENNICK_ASSERT(column, "column {0} is not on the board", columu) || column->empty() ||
        !column->back()->IsBack())
        return;
    PokerCard* card = column->back();
    // Nothing prevents a second call before the flip lands; one flip is enough.
    if (card->IsMoving() || card->FacePending()) return;
    // Set before the flip starts, so that repeated calls see it. A move to an empty column already
    // checks every column twice, once in MoveToEmptyColumn and once in its caller.
    card->SetIsMoving(true);
    card->StartSequence(card->BackToOpenProcess(0.08f, 0, /*effect=*/true));
}
