#pragma once
// One card of the recorded deck order, so the same deal can be dealt again.
#include <optional>
#include <string>
#include <string_view>

#include "data/GameTypes.h"

struct PokerCardsForRestart {
    int CardNumber = 0;
    Suit CardSuit = Suit::Spade;

    // "Number|SuitName", e.g. "13|Spade".
    std::string ToString() const;
    // The reverse of ToString; the suit may also be a number. nullopt when malformed.
    static std::optional<PokerCardsForRestart> StringToPokerCardsForRestart(std::string_view text);

    bool operator==(const PokerCardsForRestart&) const = default;
};
