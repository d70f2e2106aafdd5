#pragma once
// What a card asks of the table it lies on. The game page is the table: it hands itself to
// every card it makes (PokerCard::SetTable), so the card never looks the page up. A card
// whose table is gone (or that never had one) asks nothing.
#include <memory>
#include <vector>

#include "engine/core/Object.h"

class PokerCard;

class CardTable {
  public:
    using CardList = std::vector<PokerCard*>;

    // Lets engine::ObjRef<CardTable> read as null once the table is destroyed.
    virtual std::weak_ptr<engine::Alive> AliveToken() const = 0;

    // A deal's flight or a flip started or ended: the table keeps itself busy while any is
    // pending.
    virtual void CardMotionChanged() = 0;
    // The cards of column `column` (a place code), bottom first; null for any other place.
    virtual const CardList* CardsOfColumn(int column) const = 0;
    // A dealt card has landed in its column and taken its place: it takes the column's size;
    // `refreshRun` recomputes the column's movable run and tints, `greyBacks` greys the
    // column's face-down cards.
    virtual void CardLanded(PokerCard& card, bool refreshRun, bool greyBacks) = 0;
    // A card flying home to the stock is halfway: the column it left closes up.
    virtual void CardLeftColumn(int column) = 0;
    // A dealt card's front was pressed: the table records it before the press is handled.
    virtual void CardPressed(PokerCard& card) = 0;
    // The run the player has lifted, top card first; empty when nothing is lifted.
    virtual const CardList& LiftedRun() const = 0;

  protected:
    ~CardTable() = default;
};
