#include "table/CardFace.h"

namespace {

const char* SuitStem(Suit suit) {
    switch (suit) {
        case Suit::Spade:
            return "card_spade";
        case Suit::Heart:
            return "card_heart";
        case Suit::Club:
            return "card_club";
        case Suit::Diamond:
            return "card_diamond";
    }
    return nullptr;
}

}  // namespace

std::string CardFace::RankSprite(Suit suit, int rank) {
    if (!SuitStem(suit)) return {};
    const bool black = suit == Suit::Spade || suit == Suit::Club;
    return std::string(black ? "card_Black" : "card_Red") + std::to_string(rank);
}

std::string CardFace::SuitSprite(Suit suit, int rank) {
    const char* stem = SuitStem(suit);
    if (!stem) return {};
    return rank <= 10 ? stem : stem + std::to_string(rank);
}
