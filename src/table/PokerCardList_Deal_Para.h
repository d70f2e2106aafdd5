#pragma once
// The spacing of one column, and whether the run picked up now may be dropped on it.
#include "table/GameConfig.h"

struct PokerCardList_Deal_Para {
    float notShowSpace = GameConfig::DealNotShowSpace;
    float showSpace = GameConfig::DealShowSpace;
    float showDescendingShow = GameConfig::DealDescendingShowSpace;
    // The column's cards are drawn this much smaller than at rest: a column too long to show
    // every face-up card's corner at full size (1 otherwise).
    float cardScale = 1;
    bool isMoveIn_Allowed = false;
};
