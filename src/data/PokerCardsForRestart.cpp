/*
 * Converts one card of a deck to its number and suit joined by a bar, and back.
 */
#include "data/PokerCardsForRestart.h"

#include "data/TextParse.h"

std::string PokerCardsForRestart::ToString() const {
    const std::string_view name = ::ToString(CardSuit);
    // A suit without a name is written as its number, which the reader tries before names, so such
    // a card still survives the round trip.
    return std::to_string(CardNumber) + "|" +
           (name.empty() ? std::to_string(static_cast<int>(CardSuit)) : std::string(name));
}

std::optional<PokerCardsForRestart> PokerCardsForRestart::StringToPokerCardsForRestart(
    std::string_view text) {
    const auto p = TextParse::Split(text, '|');
    PokerCardsForRestart card;
    if (p.size() < 2 || !TextParse::Int(p[0], card.CardNumber)) return std::nullopt;
    int n = 0;
    if (TextParse::Int(p[1], n))
        card.CardSuit = static_cast<Suit>(n);
    else if (!TryParse(TextParse::Trim(p[1]), card.CardSuit))
        return std::nullopt;
    return card;
}
