#pragma once
// Checks a loaded saved game before the table trusts it: a damaged record must never put
// a board on the table that could crash or wedge it.
#include <vector>

#include "data/PokerCardOptions.h"
#include "data/PokerCardsForRestart.h"
#include "data/StepAction.h"

class SavedGameCheck {
  public:
    // Exactly 104 cards, ranks Ace to King, suits 0-3, cards only in the Board::Lists lists,
    // each card's Id within its list, its position within the table's reach and its
    // CardColumn the place code of its list. Logs the first fault and returns false.
    static bool BoardFits(const std::vector<std::vector<PokerCardOptions>>& lists);
    // Removes the steps with From neither the stock nor a column, To outside no column to
    // the foundation or CardCount outside 0..104; logs once when any were removed and
    // returns how many.
    static int DropBadSteps(std::vector<StepAction>& steps);
    // A replay deck: exactly 104 cards of ranks 1-13 and suits 0-3. Another length is
    // false without a log line (no deal to replay); a bad card is logged.
    static bool RestartListFits(const std::vector<PokerCardsForRestart>& deck);
};
