/*
 * Converts between card text and BoardModel, so that a test can write a position as strings and
 * read a column back for comparison. ModelOf splits each string on spaces and passes its tokens
 * through ModelCard; ModelColumn writes the same notation.
 */
#include "model/ModelText.h"

#include <gtest/gtest.h>

#include <sstream>

// The letter's case carries the face: the suit is matched on a lowercased copy, the original
// decides face down, so "h10" is a face-down ten of hearts. An unknown suit fails the test but
// carries on as a spade; a rank that is neither A, J, Q, K nor a number makes std::stoi throw.
BoardModel::Card ModelCard(const std::string& token) {
    const char s = token.at(0);
    Suit suit = Suit::Spade;
    switch (s | 0x20) {
        case 's':
            suit = Suit::Spade;
            break;
        case 'h':
            suit = Suit::Heart;
            break;
        case 'c':
            suit = Suit::Club;
            break;
        case 'd':
            suit = Suit::Diamond;
            break;
        default:
            ADD_FAILURE() << "bad suit in " << token;
    }
    const std::string r = token.substr(1);
    const int rank = r == "A" ? 1 : r == "J" ? 11 : r == "Q" ? 12 : r == "K" ? 13 : std::stoi(r);
    return BoardModel::MakeCard(suit, rank, s >= 'a' && s <= 'z');
}

BoardModel ModelOf(const std::array<std::string, 10>& columns, const std::string& stock, int runs) {
    BoardModel b;
    for (int c = 0; c < 10; ++c) {
        std::istringstream in(columns[static_cast<std::size_t>(c)]);
        for (std::string t; in >> t;)
            b.Append(c, ModelCard(t));
    }
    std::vector<BoardModel::Card> cards;
    std::istringstream in(stock);
    for (std::string t; in >> t;)
        cards.push_back(ModelCard(t));
    EXPECT_TRUE(b.SetStock(cards));
    for (int r = 0; r < runs; ++r)
        b.AddRunHome(Suit::Spade);
    return b;
}

std::string ModelColumn(const BoardModel& b, int c) {
    static const char* const kRanks[] = {"?", "A", "2", "3",  "4", "5", "6",
                                         "7", "8", "9", "10", "J", "Q", "K"};
    std::string out;
    for (int i = 0; i < b.Size(c); ++i) {
        const BoardModel::Card card = b.At(c, i);
        // Indexing by the enum's value ties this string to the order of Suit.
        char s = "SHCD"[static_cast<int>(BoardModel::SuitOf(card))];
        if (BoardModel::IsDown(card)) s = static_cast<char>(s | 0x20);
        out += (out.empty() ? "" : " ") + std::string(1, s) + kRanks[BoardModel::RankOf(card)];
    }
    return out;
}
