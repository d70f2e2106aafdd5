/*
 * Judges the parts of a loaded game by counts and ranges. The board and the replay deck pass or
 * fail as a whole, while the undo list is repaired in place by removing its bad steps. Board and
 * deck share CardFits, so both accept the same ranks and suits.
 */
#include "data/SavedGameCheck.h"

#include <algorithm>
#include <cmath>

#include "data/Board.h"
#include "device/Debugger.h"

namespace {

bool CardFits(int number, Suit suit) {
    // The text parsers cast any integer to Suit, so the value may match no enumerator; it is
    // compared as a number.
    const int s = static_cast<int>(suit);
    return number >= Board::Ace && number <= Board::King && s >= static_cast<int>(Suit::Spade) &&
           s <= static_cast<int>(Suit::Diamond);
}

// Far beyond any table; a stored position out here was not written by a game.
constexpr float kMaxPosition = 100000;

bool PositionFits(const engine::Vec3& p) {
    // Written as "within the limit" on purpose of the result for NaN: every comparison with NaN is
    // false, so it is refused, as infinity is. Testing for "beyond the limit" would let NaN
    // through.
    return std::fabs(p.x) <= kMaxPosition && std::fabs(p.y) <= kMaxPosition &&
           std::fabs(p.z) <= kMaxPosition;
}

}  // namespace

bool SavedGameCheck::BoardFits(const std::vector<std::vector<PokerCardOptions>>& lists) {
    std::size_t total = 0;
    for (std::size_t n = 0; n < lists.size(); ++n) {
        // Surplus lists are accepted while they are empty; a single card in one fails the board.
        if (n >= Board::Lists && !lists[n].empty()) {
            Debugger::Error("Saved board: cards in list {0}", n);
            return false;
        }
        for (const PokerCardOptions& card : lists[n]) {
            if (!CardFits(card.CardNumber, card.CardSuit)) {
                Debugger::Error("Saved board: card {0} of suit {1} in list {2}", card.CardNumber,
                                static_cast<int>(card.CardSuit), n);
                return false;
            }
            // The id sets the card's depth (id × 5 + 5), so it must be its place in the list.
            if (card.Id < 0 || static_cast<std::size_t>(card.Id) >= lists[n].size()) {
                Debugger::Error("Saved board: card id {0} in list {1} of {2} cards", card.Id, n,
                                lists[n].size());
                return false;
            }
            if (!PositionFits(card.CardPosition)) {
                Debugger::Error("Saved board: card at ({0}, {1}) in list {2}", card.CardPosition.x,
                                card.CardPosition.y, n);
                return false;
            }
            if (card.CardColumn != Board::PlaceOfList(static_cast<int>(n))) {
                Debugger::Error("Saved board: card with column {0} in list {1}", card.CardColumn,
                                n);
                return false;
            }
        }
        total += lists[n].size();
    }
    // Checked last, over all lists together, since the cards may be spread among them in any way.
    if (total != Board::Cards) {
        Debugger::Error("Saved board: {0} cards instead of {1}", total, Board::Cards);
        return false;
    }
    return true;
}

int SavedGameCheck::DropBadSteps(std::vector<StepAction>& steps) {
    const auto bad = [](const StepAction& s) {
        // The bounds differ: From must stay below Board::Columns, while To may equal
        // Board::NoColumn or Board::Foundation. A CardCount of 0 or of Board::Cards is still
        // accepted.
        return s.From < Board::Stock || s.From >= Board::Columns || s.To < Board::NoColumn ||
               s.To > Board::Foundation || s.CardCount < 0 || s.CardCount > Board::Cards;
    };
    const auto first = std::find_if(steps.begin(), steps.end(), bad);
    if (first == steps.end()) return 0;
    // Copied before the erase, which shifts the elements and leaves the iterator invalid. The
    // steps that remain keep their order.
    const std::string example = first->ToString();
    const auto dropped = static_cast<int>(std::erase_if(steps, bad));
    Debugger::Error("Saved undo list: dropped {0} step(s) out of range, first {1}", dropped,
                    example);
    return dropped;
}

bool SavedGameCheck::RestartListFits(const std::vector<PokerCardsForRestart>& deck) {
    // Any other length is the ordinary "no deal to replay".
    if (deck.size() != Board::Cards) return false;
    for (const PokerCardsForRestart& card : deck)
        if (!CardFits(card.CardNumber, card.CardSuit)) {
            Debugger::Error("Replay deck: card {0} of suit {1}", card.CardNumber,
                            static_cast<int>(card.CardSuit));
            return false;
        }
    return true;
}
