// Column layout: the gaps between the cards of a column, compression of a column that
// would run off the screen, the slots the cards slide to, the movable run and its tint.
#include <algorithm>

#include "data/Board.h"
#include "data/PlayOptions.h"
#include "device/Assert.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "shell/Config.h"
#include "table/GameConfig.h"
#include "table/GamePage.h"
#include "table/PokerCard.h"

using engine::Vec3;

namespace {

bool SamePlace(Vec3 a, Vec3 b) {
    return (a - b).SqrMagnitude() < 1e-10f;
}

// Places a card at once, first finishing a slide that would otherwise land it elsewhere.
void PlaceNow(PokerCard* card, Vec3 slot) {
    if (engine::Engine* e = engine::Engine::Current();
        e && e->tweens().RunningCount(card->gameObject()) > 0)
        card->FinishMotion();
    card->PlaceAt(slot);
}

}  // namespace

float GamePage::GapAbove(int column, int i) const {
    const CardList* list = Column(column);
    if (!list || i < 1 || i >= static_cast<int>(list->size())) return 0;
    const PokerCardList_Deal_Para& para =
        PokerCardList_Deal_ParaList[static_cast<std::size_t>(column)];
    if ((*list)[static_cast<std::size_t>(i) - 1]->IsBack()) return para.notShowSpace;
    return i > AbleToMove(column) ? para.showDescendingShow : para.showSpace;
}

void GamePage::RefreshColumnMask(int index, bool maskenable) {
    CardList* list = Column(index);
    if (!FENNICK_ASSERT(list && static_cast<std::size_t>(index) < CardListAbleToMoveNumber.size(),
                        "column {0} has no run mark", index))
        return;
    int& start = CardListAbleToMoveNumber[static_cast<std::size_t>(index)];
    start = static_cast<int>(list->size()) - 1;
    if (list->empty()) return;
    if (list->size() == 1) {
        list->front()->SetMaskEnable(false);
        return;
    }
    PokerCard* head = list->back();
    if (maskenable) head->SetMaskEnable(false);
    bool broken = false;
    for (int i = static_cast<int>(list->size()) - 2; i >= 0; --i) {
        PokerCard* card = (*list)[static_cast<std::size_t>(i)];
        const bool extends = !card->IsBack() && !broken && card->CardSuit == head->CardSuit &&
                             card->CardNumber == head->CardNumber + 1;
        if (extends) {
            if (maskenable) card->SetMaskEnable(false);
            head = card;
            start = i;
        } else {
            if (maskenable) card->SetMaskEnable(true);
            if (!card->IsBack()) broken = true;
        }
    }
}

void GamePage::RefreshAllColumnMask() {
    for (int c = 0; c < Board::Columns; ++c)
        RefreshColumnMask(c, /*maskenable=*/true);
}

void GamePage::ResetCardSpace(int column) {
    if (column < 0 || column >= static_cast<int>(PokerCardList_Deal_ParaList.size())) return;
    PokerCardList_Deal_Para& para = PokerCardList_Deal_ParaList[static_cast<std::size_t>(column)];
    para.notShowSpace = GameConfig::DealNotShowSpace;
    para.showSpace = GameConfig::DealShowSpace;
    para.showDescendingShow = GameConfig::DealDescendingShowSpace;
}

namespace {
constexpr float kCardHalfHeight = GameConfig::CardHeight * GameConfig::CardCommonScale.y / 2;
}  // namespace

float GamePage::StockY() {
    // Whole on screen, 2 units below its top edge.
    return std::min(StockRowY, Config::CalcWidth() / 2 - 2 - kCardHalfHeight);
}

float GamePage::ColumnTopY() {
    // The first cards' tops 3 units below the stock's bottom.
    return std::min(dealCardsPosition.y, StockY() - 3 - 2 * kCardHalfHeight);
}

void GamePage::CalcColumnSpace(int column) {
    const CardList* list = Column(column);
    if (!FENNICK_ASSERT(list, "column {0} is not on the board", column)) return;
    ResetCardSpace(column);
    const int count = static_cast<int>(list->size());
    if (count < 2) return;
    PokerCardList_Deal_Para& para = PokerCardList_Deal_ParaList[static_cast<std::size_t>(column)];
    const int index = AbleToMove(column);
    const float top = ColumnTopY();
    float lastY = top, runTopY = top;
    auto measure = [&] {
        float y = top;
        runTopY = top;
        for (int i = 1; i < count; ++i) {
            y -= GapAbove(column, i);
            if (i == index) runTopY = y;
        }
        lastY = y;
    };
    measure();
    // The bottom limit stays where the columns' top on a tall screen puts it.
    const float limit = dealCardsPosition.y - Config::CalcWidth() * 0.5f;
    while (lastY < limit) {
        bool shrunk = false;
        if (para.notShowSpace > 0) {
            para.notShowSpace -= GameConfig::DealNotShowSpace * 0.05f;
            shrunk = true;
        }
        if (para.showSpace > 0) {
            para.showSpace -= GameConfig::DealShowSpace * 0.05f;
            shrunk = true;
        }
        if (para.showDescendingShow > 0) {
            para.showDescendingShow -= GameConfig::DealDescendingShowSpace * 0.05f;
            shrunk = true;
        }
        if (!shrunk) break;
        measure();
    }
    // The movable run is spread over the room left between its top and the limit.
    const int runGaps = count - index - 1;
    if (runGaps <= 0 || index < 0) return;
    const float runGap = (runTopY - limit) / static_cast<float>(runGaps);
    if (runGap < GameConfig::DealDescendingShowSpace) para.showDescendingShow = runGap;
}

Vec3 GamePage::RefreshColumnSite(int column, bool quick, int expect, bool downUpQuick,
                                 float delay) {
    const CardList* list = Column(column);
    const Vec3 top = ColumnPoint(column);
    if (!FENNICK_ASSERT(list, "column {0} is not on the board", column) || list->empty())
        return top;
    if (expect != 0) {
        PokerCard* first = list->front();
        first->TargetPosByTween = top;
        PlaceNow(first, top);
    }
    if (list->size() == 1) return top;
    Vec3 slot = top;
    int tempDepth = Board::SlideDepth;
    for (int i = 1; i < static_cast<int>(list->size()); ++i, tempDepth += Board::DepthStep) {
        slot -= Vec3{0, GapAbove(column, i), 0};
        if (expect != -1 && i >= expect) continue;
        PokerCard* card = (*list)[static_cast<std::size_t>(i)];
        // A column that spreads downward snaps instead of sliding.
        if (i == 1 && downUpQuick && slot.y < card->gameObject()->localPosition.y) quick = true;
        card->TargetPosByTween = slot;
        if (SamePlace(card->gameObject()->localPosition, slot)) continue;
        if (quick) {
            PlaceNow(card, slot);
        } else {
            card->SlideTo(slot, 0.1f, delay, tempDepth);
        }
    }
    return slot;
}

Vec3 GamePage::RefreshColumnSite(int column, float moveTime, float delay, bool cancollect) {
    const CardList* list = Column(column);
    const Vec3 top = ColumnPoint(column);
    if (!FENNICK_ASSERT(list, "column {0} is not on the board", column) || list->empty())
        return top;
    PokerCard* first = list->front();
    first->TargetPosByTween = top;
    if (!SamePlace(first->gameObject()->localPosition, top)) {
        first->SlideTo(top, moveTime, delay, Board::FirstCardSlide);
    }
    if (list->size() == 1) return top;
    SetMaskShown(maskForDealCard, true);
    const float total = moveTime + delay;
    // The blocker lifts 0.1 s before the slide ends.
    StartSequence(SettleTimer(total < 0.1f ? total : total - 0.1f, cancollect));
    Vec3 slot = top;
    for (int i = 1; i < static_cast<int>(list->size()); ++i) {
        slot -= Vec3{0, GapAbove(column, i), 0};
        PokerCard* card = (*list)[static_cast<std::size_t>(i)];
        card->TargetPosByTween = slot;
        if (SamePlace(card->gameObject()->localPosition, slot)) continue;
        card->SlideTo(slot, moveTime, delay, Board::SlideDepth + Board::DepthStep * (i - 1));
    }
    return slot;
}

engine::Sequence GamePage::SettleTimer(float seconds, bool cancollect) {
    co_await engine::WaitRealtime(PlayOptions::MotionTime(seconds));
    SetMaskShown(maskForDealCard, false);
    if (cancollect) {
        CollectCard(MoveCanCollect, 0);
        MoveCanCollect = Board::NoColumn;
    }
}

void GamePage::RefreshColumnInfo(int column, bool quick) {
    RefreshColumnMask(column, /*maskenable=*/true);
    CalcColumnSpace(column);
    RefreshColumnSite(column, quick, /*expect=*/-1, /*downUpQuick=*/true, 0);
}

void GamePage::RefreshAllColumnSite(bool quick) {
    for (int c = 0; c < Board::Columns; ++c) {
        CalcColumnSpace(c);
        RefreshColumnSite(c, quick, /*expect=*/-1, /*downUpQuick=*/false, 0);
    }
}

void GamePage::RefreshWashedCardListCollider() {
    if (washedCardsList.empty()) return;
    for (std::size_t k = 0; k + 1 < washedCardsList.size(); ++k)
        if (auto* col = washedCardsList[k]->CardBackBoxCollider2D) col->SetEnabled(false);
    if (auto* col = washedCardsList.back()->CardBackBoxCollider2D)
        if (!col->enabled()) col->SetEnabled(true);
}
