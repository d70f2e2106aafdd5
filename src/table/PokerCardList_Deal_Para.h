#pragma once
// The spacing of one column, and whether the run picked up now may be dropped on it.
#include "table/GameConfig.h"

struct PokerCardList_Deal_Para {
    float notShowSpace = GameConfig::DealNotShowSpace;
    float showSpace = GameConfig::DealShowSpace;
    float showDescendingShow = GameConfig::DealDescendingShowSpace;
    bool isMoveIn_Allowed = false;
};
