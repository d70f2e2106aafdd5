#pragma once
// Drags the picked-up run with the finger. One per card, on the card's front; it only
// acts while its card belongs to the run (`interactable`), and only marks the touch as a
// drag: the drop itself is decided when the pressed card's release arrives.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "table/CardTable.h"

class PokerCard;

class UIDragAndDropController : public engine::Component {
  public:
    enum class Restriction { None = 0, Horizontal = 1, Vertical = 2, PressAndHold = 3 };

    Restriction restriction = Restriction::None;
    bool cloneOnDrag = false;
    float pressAndHoldDelay = 1;
    bool interactable = false;
    int mTouch = -1;  // id of the touch that pressed this card; -1 when none
    engine::ObjRef<PokerCard> pokerCard;
    bool mDragging = false;
    int dragCount = 0;
    engine::Vec2 dragDelta;
    int minDragDic = 1;  // squared pixels

    // The table whose lifted run the drag moves (set by the card).
    void SetTable(CardTable* cardTable) { table.Reset(cardTable); }

    void Start() override;
    void OnPress(bool isDown) override;
    void OnDragStart() override;
    void OnDrag(engine::Vec2 delta) override;
    void OnDragEnd() override;

  private:
    bool IsMyTouch() const;

    engine::ObjRef<CardTable> table;
};
