#include "table/CardFace.h"

#include "data/PlayOptions.h"

namespace {

const char* SuitStem(Suit suit) {
    switch (suit) {
        case Suit::Spade:
            return "spade";
        case Suit::Heart:
            return "heart";
        case Suit::Club:
            return "club";
        case Suit::Diamond:
            return "diamond";
    }
    return nullptr;
}

const char* RankColour(Suit suit, bool fourColour) {
    switch (suit) {
        case Suit::Spade:
            return "Black";
        case Suit::Heart:
            return fourColour ? "DeepRed" : "Red";
        case Suit::Club:
            return fourColour ? "Green" : "Black";
        case Suit::Diamond:
            return fourColour ? "Blue" : "Red";
    }
    return nullptr;
}

// The prefix of the deck's sprites. A four-colour deck's spades look as usual but are kept
// with its other faces, so that a table of them draws from one texture.
std::string Prefix(CardFace::Deck deck) {
    if (deck.large) return deck.fourColour ? "cardL4_" : "cardL_";
    return deck.fourColour ? "card4_" : "card_";
}

}  // namespace

CardFace::Deck CardFace::Chosen() {
    const PlayOptions& o = PlayOptions::Instance();
    return {o.FourColourSuits, o.LargePrint};
}

std::string CardFace::RankSprite(Suit suit, int rank, Deck deck) {
    const char* colour = RankColour(suit, deck.fourColour);
    if (!colour) return {};
    return Prefix(deck) + colour + std::to_string(rank);
}

std::string CardFace::SuitSprite(Suit suit, int rank, Deck deck) {
    const char* stem = SuitStem(suit);
    if (!stem) return {};
    return Prefix(deck) + stem + (rank <= 10 ? "" : std::to_string(rank));
}
