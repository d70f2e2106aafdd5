#pragma once
// The sprites of a card's face in "GameScreen": the rank, and the suit mark with the pip or
// the royal's picture. Empty for a suit outside the four.
#include <string>

#include "data/GameTypes.h"

class CardFace {
  public:
    // "card_Black{n}" for spades and clubs, "card_Red{n}" for hearts and diamonds.
    static std::string RankSprite(Suit suit, int rank);
    // "card_spade" ... for ranks up to 10, "card_spade{n}" ... for the royals.
    static std::string SuitSprite(Suit suit, int rank);
};
