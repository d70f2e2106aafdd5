// Column layout: the gaps between the cards of a column, compression of a column that
// would run off the screen, the slots the cards slide to, the movable run and its tint.
#include <algorithm>

#include "data/Board.h"
#include "data/PlayOptions.h"
#include "device/Assert.h"
#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"
#include "shell/ButtonEle.h"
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
    para.cardScale = 1;
}

namespace {
constexpr float kCardHalfHeight = GameConfig::CardHeight * GameConfig::CardCommonScale.y / 2;
// A gap this much short of a corner still shows it (the compression's float steps).
constexpr float kCornerSlack = 1e-3f;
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
    PokerCardList_Deal_Para& para = PokerCardList_Deal_ParaList[static_cast<std::size_t>(column)];
    const int count = static_cast<int>(list->size());
    if (count < 2) return;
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
    const float limit = BottomLimit();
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
    if (runGaps > 0 && index >= 0) {
        const float runGap = (runTopY - limit) / static_cast<float>(runGaps);
        if (runGap < GameConfig::DealDescendingShowSpace) para.showDescendingShow = runGap;
    }
    if (!ShowsEveryCorner(column)) FitEveryCorner(column);
}

bool GamePage::ShowsEveryCorner(int column) const {
    const CardList& list = ColumnAt(column);
    const float corner =
        cornerHeight * PokerCardList_Deal_ParaList[static_cast<std::size_t>(column)].cardScale;
    for (int i = 1; i < static_cast<int>(list.size()); ++i)
        if (!list[static_cast<std::size_t>(i) - 1]->IsBack() &&
            GapAbove(column, i) < corner - kCornerSlack)
            return false;
    return true;
}

void GamePage::FitEveryCorner(int column) {
    const CardList& list = ColumnAt(column);
    if (list.size() < 2) return;
    PokerCardList_Deal_Para& para = PokerCardList_Deal_ParaList[static_cast<std::size_t>(column)];
    const int index = AbleToMove(column);
    float down = 0, shown = 0, run = 0;  // how many gaps of each kind
    for (int i = 1; i < static_cast<int>(list.size()); ++i) {
        if (list[static_cast<std::size_t>(i) - 1]->IsBack())
            down += 1;
        else if (i > index)
            run += 1;
        else
            shown += 1;
    }
    const float room = ColumnTopY() - BottomLimit();
    // Face-down cards give up their room first, down to a thin edge.
    const float excess = down * GameConfig::DealNotShowSpace + shown * GameConfig::DealShowSpace +
                         run * GameConfig::DealDescendingShowSpace - room;
    const float gapDown = down > 0
                              ? std::clamp(GameConfig::DealNotShowSpace - excess / down,
                                           GameConfig::CardThinEdge, GameConfig::DealNotShowSpace)
                              : 0;
    const float faceUpRoom = room - down * gapDown;
    // Then the face-up gaps, the widest first, down to one gap for all: the run keeps no
    // more room than the cards above it while any of them could use it.
    float common = faceUpRoom / (shown + run);
    if (run > 0 && common > GameConfig::DealShowSpace)
        common = (faceUpRoom - shown * GameConfig::DealShowSpace) / run;
    if (common >= cornerHeight) {
        para.notShowSpace = gapDown;
        para.showSpace = std::min(GameConfig::DealShowSpace, common);
        para.showDescendingShow = std::min(GameConfig::DealDescendingShowSpace, common);
        return;
    }
    // Even so some corner would be covered: the column's cards are drawn smaller, the thin
    // edges and corners with them, the first card's top and the last card's bottom edge
    // staying where a resting card's would be.
    const float height = 2 * kCardHalfHeight;
    const float scale = std::min(1.f, (room + height) / (down * GameConfig::CardThinEdge +
                                                         (shown + run) * cornerHeight + height));
    para.cardScale = scale;
    para.notShowSpace = GameConfig::CardThinEdge * scale;
    para.showSpace = cornerHeight * scale;
    para.showDescendingShow = cornerHeight * scale;
}

float GamePage::BottomLimit() {
    // The bottom limit stays where the columns' top on a tall screen puts it.
    return dealCardsPosition.y - Config::CalcWidth() * 0.5f;
}

float GamePage::ColumnScale(int column) const {
    if (column < 0 || column >= static_cast<int>(PokerCardList_Deal_ParaList.size())) return 1;
    return PokerCardList_Deal_ParaList[static_cast<std::size_t>(column)].cardScale;
}

Vec3 GamePage::FirstSlot(int column) const {
    // A column drawn smaller keeps its top edge in line with the others.
    return ColumnPoint(column) + Vec3{0, kCardHalfHeight * (1 - ColumnScale(column)), 0};
}

void GamePage::KeepEnlargedOnScreen(const CardList& cards) {
    if (cards.empty() || !cards.front()->CardBgSprite) return;
    const float w = cards.front()->CardBgSprite->width() / 2;
    const float h = cards.front()->CardBgSprite->height() / 2;
    // The table's own box: the outer columns' resting cards, the lowest last card's bottom.
    const float left = ColumnPoint(0).x - w * GameConfig::CardCommonScale.x;
    const float right = ColumnPoint(Board::Columns - 1).x + w * GameConfig::CardCommonScale.x;
    const float bottom = BottomLimit() - kCardHalfHeight;
    const float top = Config::CalcWidth() / 2;
    float lo = top, hi = bottom, l = right, r = left;
    for (const PokerCard* card : cards) {
        const Vec3 at = card->gameObject()->localPosition;
        const Vec3 big = card->SelectScale();
        lo = std::min(lo, at.y - h * big.y);
        hi = std::max(hi, at.y + h * big.y);
        l = std::min(l, at.x - w * big.x);
        r = std::max(r, at.x + w * big.x);
    }
    Vec3 shift;
    if (l < left) shift.x = left - l;
    if (r > right) shift.x = right - r;
    if (lo < bottom)
        shift.y = bottom - lo;
    else if (hi > top)
        shift.y = top - hi;
    for (PokerCard* card : cards)
        card->SetLiftShift(shift);
}

void GamePage::PlaceEmptySlot(int column) {
    ButtonEle* slot = static_cast<std::size_t>(column) < dealcardbgground.size()
                          ? dealcardbgground[static_cast<std::size_t>(column)]
                          : nullptr;
    if (!slot) return;
    // Under a column drawn smaller, its empty place keeps to the first card's outline.
    const float scale = ColumnScale(column);
    slot->gameObject()->localPosition = FirstSlot(column);
    slot->gameObject()->localScale = {scale, scale, 1};
}

Vec3 GamePage::RefreshColumnSite(int column, bool quick, int expect, bool downUpQuick,
                                 float delay) {
    const CardList* list = Column(column);
    const Vec3 top = FirstSlot(column);
    if (!FENNICK_ASSERT(list, "column {0} is not on the board", column)) return top;
    PlaceEmptySlot(column);
    if (list->empty()) return top;
    const float scale = ColumnScale(column);
    if (expect != 0) {
        PokerCard* first = list->front();
        first->TargetPosByTween = top;
        PlaceNow(first, top);
        first->SetLayoutScale(scale);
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
        if (!SamePlace(card->gameObject()->localPosition, slot)) {
            if (quick) {
                PlaceNow(card, slot);
            } else {
                card->SlideTo(slot, 0.1f, delay, tempDepth);
            }
        }
        card->SetLayoutScale(scale, quick ? 0 : 0.1f);
    }
    return slot;
}

Vec3 GamePage::RefreshColumnSite(int column, float moveTime, float delay, bool cancollect) {
    const CardList* list = Column(column);
    const Vec3 top = FirstSlot(column);
    if (!FENNICK_ASSERT(list, "column {0} is not on the board", column)) return top;
    PlaceEmptySlot(column);
    if (list->empty()) return top;
    const float scale = ColumnScale(column);
    PokerCard* first = list->front();
    first->TargetPosByTween = top;
    if (!SamePlace(first->gameObject()->localPosition, top)) {
        first->SlideTo(top, moveTime, delay, Board::FirstCardSlide);
    }
    first->SetLayoutScale(scale, moveTime);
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
        if (!SamePlace(card->gameObject()->localPosition, slot))
            card->SlideTo(slot, moveTime, delay, Board::SlideDepth + Board::DepthStep * (i - 1));
        card->SetLayoutScale(scale, moveTime);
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

void GamePage::RefreshColumnInfo(int column, bool quick, int expect, bool downUpQuick) {
    RefreshColumnMask(column, /*maskenable=*/true);
    CalcColumnSpace(column);
    RefreshColumnSite(column, quick, expect, downUpQuick, 0);
}

void GamePage::RefreshAllColumnSite(bool quick) {
    for (int c = 0; c < Board::Columns; ++c) {
        CalcColumnSpace(c);
        RefreshColumnSite(c, quick, /*expect=*/-1, /*downUpQuick=*/false, 0);
    }
}

void GamePage::PlaceStockAndFoundation() {
    thirdEndPos = {side * StockX, StockY(), 0};
    fourthEndPos = {side * FoundationX, StockY(), 0};
    for (std::size_t k = 0; k < washedCardsList.size(); ++k)
        PlaceNow(washedCardsList[k], StockSlot(static_cast<int>(k)));
    for (std::size_t m = 0; m < CollectionCardsList_1.size(); ++m)
        PlaceNow(CollectionCardsList_1[m], FoundationSlot(static_cast<int>(m)));
}

Vec3 GamePage::StockSlot(int k) const {
    // The bottom 50 show as five piles of ten, one per stock deal; the 54 of the opening
    // deal lie together on the last pile's place.
    constexpr int kPiles = (Board::Cards - Board::OpeningDealCards) / Board::Columns;
    const int pile = std::min(k / Board::Columns, kPiles);
    return thirdEndPos - Vec3{side * StockPileStep * static_cast<float>(pile), 0, 0};
}

Vec3 GamePage::FoundationSlot(int m) const {
    return fourthEndPos + Vec3{side * FoundationStep * static_cast<float>(m / Board::Ranks), 0, 0};
}

void GamePage::RefreshWashedCardListCollider() {
    if (washedCardsList.empty()) return;
    for (std::size_t k = 0; k + 1 < washedCardsList.size(); ++k)
        if (auto* col = washedCardsList[k]->CardBackBoxCollider2D) col->SetEnabled(false);
    if (auto* col = washedCardsList.back()->CardBackBoxCollider2D)
        if (!col->enabled()) col->SetEnabled(true);
}
