#pragma once
// One card of the saved board.
#include <optional>
#include <string>
#include <string_view>

#include "data/GameTypes.h"
#include "engine/core/Math.h"

struct PokerCardOptions {
    int Id = 0;  // index of the card in its list
    Suit CardSuit = Suit::Spade;
    int CardNumber = 0;         // Board::Ace to Board::King
    int CardColumn = 0;         // a place code (data/Board.h)
    engine::Vec3 CardPosition;  // resting local position on the card layer
    bool Isback = false;        // face down

    // "Id_Suit_Number_Column_Isback_x_y_z" with the suit as a number,
    // e.g. "3_1_12_4_False_-39_-22_0".
    std::string ToString() const;
    // The reverse of ToString; the suit may also be a name. nullopt when malformed.
    static std::optional<PokerCardOptions> StringToPokerCard(std::string_view text);

    bool operator==(const PokerCardOptions&) const = default;
};
