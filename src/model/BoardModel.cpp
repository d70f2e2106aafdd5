/*
 * Carries out the rules of play on a board packed into one byte array, where begin_ marks the
 * start of each column. Insert, Remove and Shift move the bytes and must leave begin_ matching
 * them, as every read of a column goes through it. A move runs from MoveCount through Shift and
 * FlipLast to Collect; a deal inserts a row first and only then collects runs. Hints and IsLost
 * read the same run boundaries, and the key functions hash each column separately so that a search
 * can update a sum.
 */
#include "model/BoardModel.h"

#include <algorithm>
#include <cstring>

BoardModel BoardModel::Opening(const Deal::Order& stock) {
    BoardModel b;
    // Dealt from the top in rows: deal card i goes to column i mod 10; the last ten land
    // face up. Column by column, row r of column c is deal card 10 r + c.
    for (int c = 0; c < Board::Columns; ++c)
        for (int i = c; i < Board::OpeningDealCards; i += Board::Columns) {
            // The stock is bottom first, so the card dealt i-th from the top sits at Cards - 1 -
            // i: with 104 cards, i = 0 takes index 103.
            const DealCard& d = stock[static_cast<std::size_t>(Board::Cards - 1 - i)];
            b.Append(c, MakeCard(d.suit, d.rank, /*faceDown=*/i < Board::OpeningDealFaceDown));
        }
    for (std::size_t k = 0; k < b.stock_.size(); ++k)
        b.stock_[k] = MakeCard(stock[k].suit, stock[k].rank, /*faceDown=*/true);
    b.stockSize_ = static_cast<std::uint8_t>(MaxStock);
    return b;
}

void BoardModel::Append(int column, Card card) {
    Insert(column, &card, 1);
}

bool BoardModel::SetStock(const std::vector<Card>& bottomFirst) {
    if (bottomFirst.size() > static_cast<std::size_t>(MaxStock)) return false;
    // DownBit is forced on whatever face the caller gave, so equal stocks also compare equal byte
    // for byte; Deal clears it again.
    for (std::size_t k = 0; k < bottomFirst.size(); ++k)
        stock_[k] = static_cast<Card>(bottomFirst[k] | DownBit);
    stockSize_ = static_cast<std::uint8_t>(bottomFirst.size());
    return true;
}

void BoardModel::AddRunHome(Suit suit) {
    if (home_ < Board::Runs) homeSuits_[home_++] = static_cast<std::uint8_t>(suit);
}

void BoardModel::Normalize() {
    // Flipping comes first because HasCompletedRun rejects a column whose last card is face down.
    for (int c = 0; c < Board::Columns; ++c)
        FlipLast(c);
    for (int c = 0; c < Board::Columns; ++c)
        if (HasCompletedRun(c)) Collect(c);
}

int BoardModel::FaceDownCount() const {
    int n = 0;
    for (int i = 0; i < CardsOnTable(); ++i)
        n += IsDown(cards_[static_cast<std::size_t>(i)]) ? 1 : 0;
    return n;
}

int BoardModel::RunStart(int column) const {
    const int n = Size(column);
    if (n == 0) return -1;
    const Card* c = cards_.data() + begin_[column];
    int start = n - 1;
    // The last card counts even face down (the moment before it turns up).
    while (start > 0) {
        const Card above = c[start - 1], below = c[start];
        if (IsDown(above) || SuitOf(above) != SuitOf(below) || RankOf(above) != RankOf(below) + 1)
            break;
        --start;
    }
    return start;
}

int BoardModel::MoveCount(int from, int to) const {
    if (from < 0 || from >= Board::Columns) return 0;
    // The range test above protects RunStart, which indexes begin_ unchecked. An empty column
    // gives -1 here, but the three-argument overload returns 0 before using it.
    return MoveCount(from, to, RunStart(from));
}

int BoardModel::DoubleTapTarget(int from) const {
    if (from < 0 || from >= Board::Columns || Empty(from)) return -1;
    const Card head = At(from, RunStart(from));
    for (int c = 0; c < Board::Columns; ++c) {
        if (c == from || Empty(c)) continue;
        const Card t = Last(c);
        if (SuitOf(t) == SuitOf(head) && RankOf(t) == RankOf(head) + 1) return c;
    }
    return -1;
}

bool BoardModel::DealRefusedForEmptyColumns() const {
    bool anyEmpty = false, anyCovered = false;
    for (int c = 0; c < Board::Columns; ++c) {
        if (Empty(c)) anyEmpty = true;
        // A run start of 1 or more means some card lies above the run. An empty column gives -1
        // and a column that is all one run gives 0, so neither counts as covered.
        if (RunStart(c) >= 1) anyCovered = true;
    }
    return anyEmpty && anyCovered;
}

bool BoardModel::CanDeal() const {
    return stockSize_ >= Board::Columns && !DealRefusedForEmptyColumns();
}

bool BoardModel::HasCompletedRun(int column) const {
    const int n = Size(column);
    if (n < Board::Ranks) return false;
    const Card* c = cards_.data() + begin_[column];
    if (RankOf(c[n - 1]) != Board::Ace || IsDown(c[n - 1])) return false;
    // Starting from an Ace and rising one rank per card, twelve matching steps must end on a King,
    // so the top card needs no test of its own.
    for (int k = 1; k < Board::Ranks; ++k) {
        const Card above = c[n - 1 - k], below = c[n - k];
        if (IsDown(above) || SuitOf(above) != SuitOf(below) || RankOf(above) != RankOf(below) + 1)
            return false;
    }
    return true;
}

std::vector<std::pair<int, int>> BoardModel::Hints() const {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < Board::Columns; ++i) {
        if (Empty(i)) continue;
        const int runStart = RunStart(i);
        const Card R = At(i, runStart), S = Last(i);
        for (int j = 0; j < Board::Columns; ++j) {
            if (j == i) continue;
            if (Empty(j)) {
                // A column that is a single run would only change places, so it is no hint.
                if (runStart >= 1) out.emplace_back(i, j);
                continue;
            }
            const Card T = Last(j), U = At(j, RunStart(j));
            // The first case joins part of a run to a same-suit run that starts at a King. If that
            // run ends in 8 and the source runs 10 to 5, then 10 >= 7 and 5 < 8 hold, and
            // MoveCount would move 7, 6, 5. The second case takes a whole run onto a card one rank
            // higher, of any suit. Other partial moves that MoveCount allows are not listed.
            if (SuitOf(T) == SuitOf(R) && RankOf(U) == Board::King && RankOf(R) != Board::King &&
                RankOf(R) >= RankOf(T) - 1 && RankOf(S) < RankOf(T))
                out.emplace_back(i, j);
            else if (RankOf(T) == RankOf(R) + 1)
                out.emplace_back(i, j);
        }
    }
    return out;
}

bool BoardModel::IsLost() const {
    return stockSize_ == 0 && !Won() && Hints().empty();
}

bool BoardModel::Move(int from, int to, ModelStep* step) {
    const int count = MoveCount(from, to);
    if (count == 0) return false;
    // As at the table, only a run put on a card is looked at: a run moved whole onto an
    // empty column was no completed run where it lay.
    const bool ontoCard = !Empty(to);
    // Both ontoCard and flip are read before the board changes: after Shift the target is never
    // empty, and FlipLast clears the bit that flip reports.
    Shift(from, to, count);
    const bool flip = !Empty(from) && IsDown(Last(from));
    FlipLast(from);
    if (ontoCard && HasCompletedRun(to)) Collect(to);
    // Flip describes only the card uncovered on `from`; a card turned up on `to` by a collected
    // run is not recorded.
    if (step) *step = {from, to, count, flip};
    return true;
}

bool BoardModel::Deal(ModelStep* step) {
    if (!CanDeal()) return false;
    for (int c = 0; c < Board::Columns; ++c) {
        // Decreasing stockSize_ first takes the top card, since the stock is stored bottom first.
        const Card card = static_cast<Card>(stock_[--stockSize_] & ~DownBit);
        Insert(c, &card, 1);
    }
    for (int c = 0; c < Board::Columns; ++c)
        if (HasCompletedRun(c)) Collect(c);
    if (step) *step = ModelStep::Deal();
    return true;
}

bool BoardModel::Play(const ModelStep& step) {
    if (step.IsDeal()) return step.To == Board::NoColumn && Deal();
    // MoveCount answers 0 for an impossible move, so a count of 0 has to be refused first or it
    // would match and let bad columns through to Size.
    if (step.CardCount <= 0 || MoveCount(step.From, step.To) != step.CardCount) return false;
    const int left = Size(step.From) - step.CardCount;
    // Index left - 1 is the card the move will uncover, so a wrong Flip is refused while the board
    // is still untouched.
    if (step.Flip != (left > 0 && IsDown(At(step.From, left - 1)))) return false;
    return Move(step.From, step.To);
}

std::string BoardModel::Text() const {
    static const char* const kRanks[] = {"?", "A", "2", "3",  "4", "5", "6",
                                         "7", "8", "9", "10", "J", "Q", "K"};
    std::string out;
    for (int c = 0; c < Board::Columns; ++c) {
        if (c) out += " |";
        for (int i = 0; i < Size(c); ++i) {
            const Card card = At(c, i);
            char suit = "SHCD"[static_cast<int>(SuitOf(card))];
            // Setting bit 0x20 turns an ASCII capital into its small letter: S (0x53) becomes s
            // (0x73).
            if (IsDown(card)) suit = static_cast<char>(suit | 0x20);
            out += ' ';
            out += suit;
            out += kRanks[RankOf(card) <= 13 ? RankOf(card) : 0];
        }
    }
    out += " | stock " + std::to_string(stockSize_) + " | home " + std::to_string(home_);
    return out;
}

namespace {

constexpr std::uint64_t kMulA = 0x9E3779B97F4A7C15ull, kMulB = 0xC2B2AE3D27D4EB4Full;

// Folds high bits into low ones; the solver's KeySet picks its slot from the low bits of a key.
inline std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

// Two independent 64-bit hashes of a byte run, eight bytes at a time.
inline void HashBytes(const std::uint8_t* p, int n, std::uint64_t& a, std::uint64_t& b) {
    for (; n >= 8; p += 8, n -= 8) {
        // Copying through memcpy allows any alignment, since a column can start at any byte. The
        // hash values depend on the machine's byte order.
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        a = (a ^ w) * kMulA;
        a ^= a >> 29;
        b = (b + w) * kMulB;
        b ^= b >> 31;
    }
    std::uint64_t w = 0;
    std::memcpy(&w, p, static_cast<std::size_t>(n));
    // The tail length, 0 to 7, goes into the top bits, so a tail ending in zero bytes hashes
    // differently from a shorter one.
    w ^= static_cast<std::uint64_t>(n) << 59;
    a = (a ^ w) * kMulA;
    b = (b + w) * kMulB;
}

}  // namespace

// Keys are added up, and addition ignores order, so the place must go into the column's own key.
// When a deal empties the stock, the keys of all columns change, and a sum kept from before it
// cannot be reused.
BoardModel::Key BoardModel::ColumnKey(int column) const {
    std::uint64_t a = 0x452821E638D01377ull, b = 0xBE5466CF34E90C6Cull;
    if (stockSize_ > 0) {
        // While the stock deals a card to each column, columns are told apart by place.
        a += kMulB * static_cast<std::uint64_t>(column + 1);
        b ^= kMulA * static_cast<std::uint64_t>(column + 1);
    }
    HashBytes(cards_.data() + begin_[column], Size(column), a, b);
    return {Mix(a), Mix(b ^ (b >> 29))};
}

// The result is mixed and no longer additive, so callers must keep the raw column sum for later
// updates.
BoardModel::Key BoardModel::KeyOf(Key sum, int stockSize) {
    const auto n = static_cast<std::uint64_t>(stockSize);
    return {Mix(sum.a ^ (0x243F6A8885A308D3ull + n)), Mix(sum.b + (0x13198A2E03707344ull ^ n))};
}

BoardModel::Key BoardModel::PositionKey() const {
    Key sum;
    for (int c = 0; c < Board::Columns; ++c)
        sum = sum + ColumnKey(c);
    return KeyOf(sum, stockSize_);
}

// Only the used part of each array counts, because Remove and Deal leave old bytes behind the end.
// Comparing begin_ first ensures both boards have equally many cards on the table.
bool BoardModel::operator==(const BoardModel& o) const {
    return begin_ == o.begin_ && stockSize_ == o.stockSize_ && home_ == o.home_ &&
           std::equal(cards_.begin(), cards_.begin() + CardsOnTable(), o.cards_.begin()) &&
           std::equal(stock_.begin(), stock_.begin() + stockSize_, o.stock_.begin()) &&
           std::equal(homeSuits_.begin(), homeSuits_.begin() + home_, o.homeSuits_.begin());
}

// Needs count no larger than the column, and room for count cards in out. With begin_ 0, 5, 9,
// taking 2 from column 0 slides the cards from index 5 down to 3 and leaves begin_ 0, 3, 7.
void BoardModel::Remove(int column, int count, Card* out) {
    const int end = begin_[column + 1];
    const int from = end - count;
    std::memcpy(out, cards_.data() + (from), static_cast<std::size_t>(count));
    const int total = begin_[Board::Columns];
    std::memmove(cards_.data() + (from), cards_.data() + (end),
                 static_cast<std::size_t>(total - end));
    for (int c = column + 1; c <= Board::Columns; ++c)
        begin_[c] = static_cast<std::uint8_t>(begin_[c] - count);
}

void BoardModel::Shift(int from, int to, int count) {
    // Only the cards between the two places move aside.
    Card moving[Board::Cards];
    const int end = begin_[from + 1];
    std::memcpy(moving, cards_.data() + (end - count), static_cast<std::size_t>(count));
    if (from < to) {
        // With begin_ 0, 5, 9, 12, moving 2 cards from column 0 to column 2 slides indices 5 to 11
        // down to 3, puts the run at 10 and gives 0, 3, 7, 12.
        const int at = begin_[to + 1];
        std::memmove(cards_.data() + (end - count), cards_.data() + end,
                     static_cast<std::size_t>(at - end));
        std::memcpy(cards_.data() + (at - count), moving, static_cast<std::size_t>(count));
        for (int c = from + 1; c <= to; ++c)
            begin_[c] = static_cast<std::uint8_t>(begin_[c] - count);
    } else {
        // The mirror case: from the same start, 2 cards from column 2 to column 0 slide indices 5
        // to 9 up to 7, put the run at 5 and give 0, 7, 11, 12.
        const int at = begin_[to + 1];
        std::memmove(cards_.data() + (at + count), cards_.data() + at,
                     static_cast<std::size_t>(end - count - at));
        std::memcpy(cards_.data() + at, moving, static_cast<std::size_t>(count));
        for (int c = to + 1; c <= from; ++c)
            begin_[c] = static_cast<std::uint8_t>(begin_[c] + count);
    }
}

void BoardModel::Insert(int column, const Card* cards, int count) {
    const int at = begin_[column + 1];
    const int total = begin_[Board::Columns];
    // An insert that would overfill the array is dropped without any report, and so is an Append
    // that relies on it.
    if (count <= 0 || total + count > Board::Cards) return;
    std::memmove(cards_.data() + (at + count), cards_.data() + (at),
                 static_cast<std::size_t>(total - at));
    std::memcpy(cards_.data() + (at), cards, static_cast<std::size_t>(count));
    for (int c = column + 1; c <= Board::Columns; ++c)
        begin_[c] = static_cast<std::uint8_t>(begin_[c] + count);
}

void BoardModel::FlipLast(int column) {
    if (!Empty(column)) cards_[begin_[column + 1] - 1u] &= static_cast<Card>(~DownBit);
}

// Callers check HasCompletedRun first, as 13 cards are removed unconditionally. The suit is read
// before Remove, while the run's Ace is still the last card.
void BoardModel::Collect(int column) {
    Card run[Board::Ranks];
    AddRunHome(SuitOf(Last(column)));
    Remove(column, Board::Ranks, run);
    FlipLast(column);
}
