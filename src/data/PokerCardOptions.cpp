/*
 * Converts a saved card to a line of eight fields joined by underscores, and back. Both directions
 * rely on the same field order, so a change to one needs the same change in the other.
 */
#include "data/PokerCardOptions.h"

#include "data/TextParse.h"

std::string PokerCardOptions::ToString() const {
    return std::to_string(Id) + "_" + std::to_string(static_cast<int>(CardSuit)) + "_" +
           std::to_string(CardNumber) + "_" + std::to_string(CardColumn) + "_" +
           TextParse::BoolText(Isback) + "_" + TextParse::FloatText(CardPosition.x) + "_" +
           TextParse::FloatText(CardPosition.y) + "_" + TextParse::FloatText(CardPosition.z);
}

namespace {

// A suit by number (any integer, as the text form allows; the board check rejects values
// outside the four) or by name.
bool ParseSuit(std::string_view text, Suit& suit) {
    int n = 0;
    if (TextParse::Int(text, n)) {
        suit = static_cast<Suit>(n);
        return true;
    }
    return TryParse(TextParse::Trim(text), suit);
}

}  // namespace

std::optional<PokerCardOptions> PokerCardOptions::StringToPokerCard(std::string_view text) {
    const auto p = TextParse::Split(text, '_');
    PokerCardOptions card;
    // The size test must come first: || stops there, so p[7] is not read from a short list. Fields
    // after the eighth are ignored. A failure at any field discards the partly filled card.
    if (p.size() < 8 || !TextParse::Int(p[0], card.Id) || !ParseSuit(p[1], card.CardSuit) ||
        !TextParse::Int(p[2], card.CardNumber) || !TextParse::Int(p[3], card.CardColumn) ||
        !TextParse::Bool(p[4], card.Isback) || !TextParse::Float(p[5], card.CardPosition.x) ||
        !TextParse::Float(p[6], card.CardPosition.y) ||
        !TextParse::Float(p[7], card.CardPosition.z))
        return std::nullopt;
    return card;
}
