// Turning taps, drags and double taps into selections and move attempts.
#include <cmath>
#include <string>

#include "data/Board.h"
#include "data/GameData.h"
#include "data/PlayOptions.h"
#include "device/Assert.h"
#include "device/Debugger.h"
#include "shell/GameRoot.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"

using engine::GameObject;

namespace {

void PlaySound(const char* name) {
    if (GameRoot* root = GameRoot::Instance()) root->PlayOneShot(name);
}

// Truncation toward zero, then integer division: the column under an x. The bands are 80
// units wide, not the columns' 78.5, so the right-hand columns' bands reach a little right
// of their cards; taps and drops have always been judged by these bands.
int ColumnUnder(float x, float offset) {
    return static_cast<int>(x + offset) / 80;
}

}  // namespace

void GamePage::OnPlayerSelected(PokerCard* thispokercard) {
    liftedByPress = false;
    if (GameData::Instance().state != GameState::Playing || IsBusy()) return;
    CheckEffectSetFalse();
    if (SelectedCardsList.empty()) {
        RefreshSelected(/*sound=*/true);
        liftedByPress = !SelectedCardsList.empty();
    } else {
        checkHint = false;
        SetMaskShown(maskForSelect, false);
        if (thispokercard)
            OnPlayerReleased(thispokercard->CardColumn, Board::NoColumn, {.reselect = true});
    }
}

void GamePage::OnPlayerRelease(PokerCard* thispokercard) {
    const bool lifted = liftedByPress;
    liftedByPress = false;
    if (!thispokercard) return;
    // One-tap moves: the tap that lifted a run sends it where a double tap would; with no
    // such place the run stays lifted, for a tap on a target or a drag.
    if (lifted && PlayOptions::Instance().OneTapMove && !SelectedCardsList.empty() &&
        !SelectedCardsList.front()->DragOrNot &&
        SelectedCardsList.front()->CardColumn == thispokercard->CardColumn) {
        if (const int target = DoubleTapTarget(); Board::IsColumn(target)) {
            OnPlayerReleased(Board::NoColumn, target);
            return;
        }
    }
    OnPlayerReleased(thispokercard->CardColumn, Board::NoColumn, {.reselect = true});
}

void GamePage::OnPlayerReleased(int cardColumn, int toColumn, ReleaseOptions options) {
    if (SelectedCardsList.empty()) return;
    PokerCard* first = SelectedCardsList.front();
    const int s = first->CardColumn;
    const bool dragged = first->DragOrNot;
    SetMaskShown(maskForSelect, false);

    if (cardColumn == s && !dragged) {
        RaiseLiftedRun();
        return;
    }

    checkHint = false;
    MoveCanCollect = Board::NoColumn;
    for (PokerCard* card : SelectedCardsList)
        card->PlaceAt(card->gameObject()->localPosition);

    float y = 0;
    if (toColumn == Board::NoColumn) toColumn = DropColumn(dragged, y);

    bool moved = false;
    // Above the columns (the stock and foundation row) a drop never counts.
    if (y < ColumnTopY() + 52 && Board::IsColumn(toColumn)) {
        if (toColumn == s) {
            BackToTheOriginalColumnByTween(/*quicksite=*/false);
        } else if (CardsFromSelectedToPlayPool(toColumn, !dragged)) {
            PlaySound("put");
            moved = true;
            if (SelectedCardsList.empty()) {
                RefreshColumnMask(s, /*maskenable=*/true);
                RefreshColumnMask(toColumn, /*maskenable=*/false);
                CalcColumnSpace(s);
                RefreshColumnSite(s, /*quick=*/false, /*expect=*/-1, /*downUpQuick=*/false, 0);
                CheckGameOver();
            }
        }
    } else {
        BackToTheOriginalColumnByTween(/*quicksite=*/false);
    }

    if (!(options.cantmovecancelselect && !moved)) PutDownLiftedRun();

    if (options.reselect && !dragged && !moved && toColumn != s) {
        const CardList* column = Column(cardColumn);
        if (column && !column->empty()) OnPlayerSelected(column->back());
    }
}

void GamePage::RaiseLiftedRun() {
    for (PokerCard* card : SelectedCardsList) {
        if (card->CurrentDepth() < Board::LiftRaise)
            card->SetCurrentDepth(card->CurrentDepth() + Board::LiftRaise);
        if (card->gameObject()->localScale != card->SelectScale())
            card->gameObject()->localScale = card->SelectScale();
    }
}

int GamePage::DropColumn(bool dragged, float& y) const {
    const PokerCard* first = SelectedCardsList.front();
    GameObject* pressed = SelectedCardTransform.Get();
    const engine::Vec3 p = pressed ? pressed->localPosition : first->CurentPosition();
    y = p.y;
    if (!dragged) return ColumnUnder(p.x, 393);
    const int s = first->CardColumn;
    int best = Board::NoColumn;
    float bestDistance = 800;
    const float x = first->CurentPosition().x;
    for (int c = 0; c < Board::Columns; ++c) {
        if (c == s || !PokerCardList_Deal_ParaList[static_cast<std::size_t>(c)].isMoveIn_Allowed)
            continue;
        const float distance = std::fabs(ColumnPoint(c).x - x);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = c;
        }
    }
    if (best < 0) return ColumnUnder(p.x, 393);
    return bestDistance <= 66 ? best : Board::NoColumn;
}

void GamePage::PutDownLiftedRun() {
    for (PokerCard* card : SelectedCardsList) {
        card->SetIsSelecting(false);
        card->SetDraggable(false);
        card->DragOrNot = false;
    }
    SelectedCardsList.clear();
}

void GamePage::OnBgClick(engine::Vec3 localPos) {
    CheckEffectSetFalse();
    if (localPos.y > ColumnTopY() || SelectedCardsList.empty()) return;
    // The same 80-unit bands as a drop's (ColumnUnder), 7 units further right.
    const int c = static_cast<int>((localPos.x + 400) / 80);
    if (!Board::IsColumn(c)) return;
    if (c != SelectedCardsList.front()->CardColumn) {
        OnPlayerReleased(Board::NoColumn, c);
        PlaySound("put");
    } else {
        BackToTheOriginalColumnByTween(/*quicksite=*/true);
        SelectedCardsList.clear();
    }
}

void GamePage::OnCardAreaRelease(GameObject* go) {
    if (SelectedCardsList.empty() || !go) return;
    const int s = SelectedCardsList.front()->CardColumn;
    const std::string& name = go->name;
    const std::size_t bar = name.find('_');
    int n = Board::NoColumn;
    if (bar != std::string::npos && bar + 1 < name.size()) {
        const std::string digits = name.substr(bar + 1);
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 2)
            n = std::stoi(digits);
    }
    CardList* column = Column(n);
    if (!column) {
        Debugger::Error("OnCardAreaRelease: no column in the name {0}", name);
        return;
    }
    if (!column->empty()) return;
    // No loss test after this move, nor after a double tap: only a tap or a drag onto the
    // table can end a game.
    checkHint = false;
    CheckEffectSetFalse();
    MoveCanCollect = Board::NoColumn;
    CardsFromSelectedToPlayPool(n, /*quickBackSite=*/false);
    RefreshColumnMask(s, /*maskenable=*/true);
    RefreshColumnMask(n, /*maskenable=*/true);
    CalcColumnSpace(s);
    RefreshColumnSite(s, /*quick=*/false, /*expect=*/-1, /*downUpQuick=*/true, 0);
    CalcColumnSpace(n);
    RefreshColumnSite(n, /*quick=*/false, /*expect=*/-1, /*downUpQuick=*/true, 0);
    SelectedCardsList.clear();
}

void GamePage::OnPlayerDoubleClick(PokerCard*) {
    DoubleClickToMove();
}

void GamePage::OnBgDoubleClick(engine::SpriteWidget*) {
    DoubleClickToMove();
}

void GamePage::DoubleClickToMove() {
    CheckEffectSetFalse();
    if (SelectedCardsList.empty()) return;
    const int s = SelectedCardsList.front()->CardColumn;
    if (!FENNICK_ASSERT(Column(s), "the lifted run's column {0} is not on the board", s)) return;
    const int c = DoubleTapTarget();
    if (!Board::IsColumn(c)) return;
    checkHint = false;
    MoveCanCollect = Board::NoColumn;
    CardsFromSelectedToPlayPool(c, /*quickBackSite=*/true);
    RefreshColumnInfo(s);
    SelectedCardsList.clear();
}

int GamePage::DoubleTapTarget() const {
    if (SelectedCardsList.empty()) return Board::NoColumn;
    const PokerCard* R = SelectedCardsList.front();
    const int s = R->CardColumn;
    // A double tap only builds in suit and never fills an empty column: it never has to
    // guess where a run should go.
    for (int c = 0; c < Board::Columns; ++c) {
        const CardList& column = ColumnAt(c);
        if (c == s || column.empty()) continue;
        const PokerCard* last = column.back();
        if (last->CardSuit == R->CardSuit && last->CardNumber == R->CardNumber + 1) return c;
    }
    return Board::NoColumn;
}
