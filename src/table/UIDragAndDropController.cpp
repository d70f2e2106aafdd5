#include "table/UIDragAndDropController.h"

#include <cmath>

#include "data/PlayOptions.h"
#include "engine/platform/Application.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIRoot.h"
#include "shell/GameRoot.h"
#include "table/GamePage.h"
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
        GamePage* page = GamePage::Existing();
        if (page && !page->SelectedCardsList.empty()) pokerCard.Reset(page->SelectedCardsList[0]);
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
    GamePage* page = GamePage::Existing();
    if (!page) return;
    // Pixels are y-down; design units are y-up.
    const float k = engine::UIRoot::PixelSizeAdjustment();
    const engine::Vec3 step{delta.x * k, -delta.y * k, 0};
    for (PokerCard* card : page->SelectedCardsList)
        card->gameObject()->localPosition += step;

    dragDelta += delta;
    dragCount += 1;
    PokerCard* first = pokerCard.Get();
    if (!first) return;
    first->DragLeft = dragDelta.x <= 0;
    bool becameDrag = false;
    if (!first->DragOrNot && dragCount > 2) {
        first->DragOrNot = true;
        becameDrag = true;
    } else if (!first->DragOrNot && static_cast<float>(minDragDic) < dragDelta.SqrMagnitude()) {
        first->DragOrNot = true;
        becameDrag = true;
    }
    if (becameDrag && !page->SelectedCardsList.empty()) {
        if (GameRoot* root = GameRoot::Instance()) root->PlayOneShot("move");
        for (PokerCard* card : page->SelectedCardsList)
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
