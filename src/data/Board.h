#pragma once
// The board's numbers: the place codes held by a card's CardColumn and by an undo step's
// From and To, the counts of the two-deck game, the saved board's list layout and the
// table's draw orders. Here in data/ because the stored records use them too.
class Board {
  public:
    // Place codes.
    static constexpr int Stock = -2;
    // No column: an undo step's To for a stock deal, a drop that has no target yet.
    static constexpr int NoColumn = -1;
    static constexpr int Foundation = 11;
    // The tableau columns are 0 to Columns - 1; a stock deal gives each one card.
    static constexpr int Columns = 10;
    static constexpr bool IsColumn(int code) { return code >= 0 && code < Columns; }

    // Cards.
    static constexpr int Ace = 1;
    static constexpr int King = 13;
    // Cards in a completed run, King to Ace.
    static constexpr int Ranks = 13;
    static constexpr int Cards = 104;
    static constexpr int Runs = Cards / Ranks;
    static constexpr int OpeningDealCards = 54;
    // The opening deal's last row (one card per column) lands face up.
    static constexpr int OpeningDealFaceDown = OpeningDealCards - Columns;

    // The saved board: list 0 the stock, lists 1 to 10 the columns, list 11 the foundation.
    static constexpr int StockList = 0;
    static constexpr int FoundationList = Columns + 1;
    static constexpr int Lists = FoundationList + 1;
    static constexpr int ListOfColumn(int column) { return column + 1; }
    // The place code every card of a list carries.
    static constexpr int PlaceOfList(int list) {
        return list == StockList ? Stock : list < FoundationList ? list - 1 : Foundation;
    }

    // Draw orders. A card takes four consecutive depths; cards lie DepthStep apart.
    static constexpr int DepthStep = 5;
    // A lifted run is raised by this, over the input blocker drawn at the same depth.
    static constexpr int LiftRaise = 350;
    // Hinted cards, and a removed run's cards as they take off, are raised by this: over
    // the hint dimmer drawn at the same depth.
    static constexpr int HintRaise = 500;
    // A card landing at this depth or above is raised, not resting.
    static constexpr int RaisedFloor = 300;
    // The first depths of cards in flight; each later card of the flight one step lower.
    static constexpr int OpeningDealFlight = 770;
    static constexpr int StockDealFlight = 550;
    static constexpr int UndoDealFlight = 545;
    static constexpr int UndoRemovalFlight = 565;
    // Below it a taken-back move's cards count down, one step per card.
    static constexpr int UndoMoveFlight = 500;
    // A removed run's King flies at RemovalFlight less a step per card its column held.
    static constexpr int RemovalFlight = 805;
    // A column's cards slide at this depth and up, one step per card.
    static constexpr int SlideDepth = 505;
    // A column's first card slides at this depth.
    static constexpr int FirstCardSlide = 500;
};
