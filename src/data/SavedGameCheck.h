#pragma once
// Checks a loaded saved game before the table trusts it: a damaged record must never put
// a board on the table that could crash or wedge it.
#include <vector>

#include "data/PokerCardOptions.h"
#include "data/PokerCardsForRestart.h"
#include "rules/StepAction.h"

class SavedGameCheck {
  public:
    static constexpr int CardTotal = 104;

    // Exactly 104 cards, ranks 1-13, suits 0-3, cards only in lists 0-11, each card's Id
    // within its list, its position within the table's reach and its CardColumn the code
    // of its list (-2, 0-9, 11). Logs the first fault and returns false.
    static bool BoardFits(const std::vector<std::vector<PokerCardOptions>>& lists);
    // Removes the steps with From outside -2..9, To outside -1..11 or CardCount outside
    // 0..104; logs once when any were removed and returns how many.
    static int DropBadSteps(std::vector<StepAction>& steps);
    // A replay deck: exactly 104 cards of ranks 1-13 and suits 0-3. Another length is
    // false without a log line (no deal to replay); a bad card is logged.
    static bool RestartListFits(const std::vector<PokerCardsForRestart>& deck);
};
