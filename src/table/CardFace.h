#pragma once
// The sprites of a card's face in "GameScreen": the rank, and the suit mark with the pip or
// the royal's picture, in the deck the options choose. Empty for a suit outside the four.
#include <string>

#include "data/GameTypes.h"

class CardFace {
  public:
    // Which deck: the usual one or four-colour suits, with the usual corner or in large
    // print (the corner's rank and suit mark GameConfig::LargeCornerScale times as tall).
    struct Deck {
        bool fourColour = false;
        bool large = false;
    };
    // The deck the player's options choose.
    static Deck Chosen();

    // "card_Black{n}" for spades and clubs, "card_Red{n}" for hearts and diamonds; with
    // four-colour suits "card4_Green{n}" for clubs, "card4_Blue{n}" for diamonds and
    // "card4_DeepRed{n}" for hearts (and "card4_Black{n}" for spades). Large print's are
    // "cardL_..." and "cardL4_...".
    static std::string RankSprite(Suit suit, int rank, Deck deck = Chosen());
    // "card_spade" ... for ranks up to 10, "card_spade{n}" ... for the royals; with four-colour
    // suits "card4_spade" ... ("cardL_" and "cardL4_" in large print).
    static std::string SuitSprite(Suit suit, int rank, Deck deck = Chosen());
};
