/*
 * Moves the lifted run with the touch that pressed this card and marks the run's first card as
 * dragged. A press records the touch id and that first card, a drag start passes the restriction
 * and clears the counters, and each drag step then shifts the whole run. The handlers after the
 * press ignore other touches by comparing ids.
 */
#include "table/UIDragAndDropController.h"

#include <cmath>

#include "data/PlayOptions.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "shell/GameRoot.h"
#include "table/CardTable.h"
#include "table/PokerCard.h"

void UIDragAndDropController::Start() {
    if (engine::Screen::dpi() > 400) minDragDic = 4;
}

bool UIDragAndDropController::IsMyTouch() const {
    const engine::Touch* t = engine::UICamera::currentTouch();
    return t && t->id == mTouch;
}

void UIDragAndDropController::OnPress(bool isDown) {
    if (!interactable) return;
    if (isDown) {
        const engine::Touch* t = engine::UICamera::currentTouch();
        mTouch = t ? t->id : -1;
        const CardTable* cards = table.Get();
        // The run must already be lifted when the press arrives here; with an empty run pokerCard
        // keeps its earlier value.
        if (cards && !cards->LiftedRun().empty()) pokerCard.Reset(cards->LiftedRun().front());
    } else {
        // The engine sends the release before the drag end, so the drag ends here.
        mTouch = -1;
        mDragging = false;
    }
}

void UIDragAndDropController::OnDragStart() {
    if (!interactable || !enabled() || !IsMyTouch()) return;
    const engine::Touch* t = engine::UICamera::currentTouch();
    const engine::Vec2 moved = t ? t->totalDelta : engine::Vec2{};
    switch (restriction) {
        case Restriction::PressAndHold:
            return;
        case Restriction::Vertical:
            // Equal sideways and upward movement passes under either restriction.
            if (std::fabs(moved.x) > std::fabs(moved.y)) return;
            break;
        case Restriction::Horizontal:
            if (std::fabs(moved.y) > std::fabs(moved.x)) return;
            break;
        case Restriction::None:
            break;
    }
    mDragging = true;
    dragCount = 0;
    dragDelta = {};
}

void UIDragAndDropController::OnDrag(engine::Vec2 delta) {
    if (!interactable || !mDragging || !enabled() || !IsMyTouch()) return;
    const CardTable* t = table.Get();
    if (!t) return;
    const CardTable::CardList& run = t->LiftedRun();
    // Pixels are y-down; design units are y-up.
    const float k = engine::UIRoot::PixelSizeAdjustment();
    const engine::Vec3 step{delta.x * k, -delta.y * k, 0};
    for (PokerCard* card : run)
        card->gameObject()->localPosition += step;

    // Summed in raw pixels, unlike step, because minDragDic is in squared pixels.
    dragDelta += delta;
    dragCount += 1;
    PokerCard* first = pokerCard.Get();
    if (!first) return;
    first->DragLeft = dragDelta.x <= 0;
    bool becameDrag = false;
    // The third step makes it a drag, or an earlier one that goes far enough: with minDragDic 4, a
    // total of (2, 1) gives 5 and counts, while (2, 0) gives 4 and does not.
    if (!first->DragOrNot && dragCount > 2) {
        first->DragOrNot = true;
        becameDrag = true;
    } else if (!first->DragOrNot && static_cast<float>(minDragDic) < dragDelta.SqrMagnitude()) {
        first->DragOrNot = true;
        becameDrag = true;
    }
    // Reached just on the step that sets DragOrNot, so the sound and the tween do not restart with
    // every move.
    if (becameDrag && !run.empty()) {
        if (GameRoot* root = GameRoot::Instance()) root->PlayOneShot("move");
        for (PokerCard* card : run)
            engine::Tweens::Scale(card->gameObject(), card->RestScale(),
                                  PlayOptions::MotionTime(0.1f))
                .SetEase(engine::Ease::Linear)
                .SetRealtime();
    }
}

void UIDragAndDropController::OnDragEnd() {
    if (!interactable || !enabled() || !IsMyTouch() || !pokerCard) return;
    if (mDragging) mDragging = false;
}
