#pragma once
// The board as a small value: ten columns of cards (face up or down), the stock and the
// runs gone home, with the game's rules exactly as the table plays them. A lift takes a
// column's movable run; a drop or a tap puts on a column what it takes of it; a stock deal
// gives each column one card unless a column is empty while another holds a card above
// its run; a completed King-to-Ace run of one suit leaves at once and the card it uncovers
// turns up. Copying it copies the whole position (about 170 bytes, nothing on the heap),
// which is what the solver does at every node.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/Board.h"
#include "data/GameTypes.h"
#include "model/Deal.h"

// One step of play in the saved game's undo notation: a move From -> To of CardCount
// cards (Flip: the card it left at the bottom of From lay face down and turned up), or a
// stock deal (Board::Stock -> Board::NoColumn, ten cards).
struct ModelStep {
    int From = Board::Stock;
    int To = Board::NoColumn;
    int CardCount = 0;
    bool Flip = false;

    bool IsDeal() const { return From == Board::Stock; }
    static ModelStep Deal() { return {Board::Stock, Board::NoColumn, Board::Columns, false}; }
    bool operator==(const ModelStep&) const = default;
};

class BoardModel {
  public:
    using Card = std::uint8_t;
    // A card: rank in the low four bits, suit in the next two, the top bit face down.
    static constexpr Card DownBit = 0x80;
    static constexpr Card MakeCard(Suit suit, int rank, bool faceDown) {
        return static_cast<Card>((faceDown ? DownBit : 0) | (static_cast<int>(suit) << 4) | rank);
    }
    static constexpr int RankOf(Card c) { return c & 0x0F; }
    static constexpr Suit SuitOf(Card c) { return static_cast<Suit>((c >> 4) & 3); }
    static constexpr bool IsDown(Card c) { return (c & DownBit) != 0; }
    // Suit and rank without the face: equal for the same card face up or down.
    static constexpr int FaceOf(Card c) { return c & 0x3F; }

    // The stock holds at most what is left after the opening deal.
    static constexpr int MaxStock = Board::Cards - Board::OpeningDealCards;

    BoardModel() = default;
    // The opening layout of a stock of 104 (bottom first): 54 cards dealt from the top in
    // rows of ten, each column's last face up; 50 left in the stock.
    static BoardModel Opening(const Deal::Order& stock);

    // Building a position card by card (tests, a saved board). Face-down cards must come
    // before face-up ones in a column; Normalize then settles it as the table would.
    void Append(int column, Card card);
    // The stock, bottom first; false (nothing changed) beyond MaxStock.
    bool SetStock(const std::vector<Card>& bottomFirst);
    void AddRunHome(Suit suit);
    // What the table does to a board it continues: every column's last card face up, every
    // completed run home.
    void Normalize();

    // Reading.
    int Size(int column) const { return begin_[column + 1] - begin_[column]; }
    bool Empty(int column) const { return Size(column) == 0; }
    Card At(int column, int index) const { return cards_[begin_[column] + index]; }
    Card Last(int column) const { return cards_[begin_[column + 1] - 1]; }
    int StockSize() const { return stockSize_; }
    Card StockAt(int index) const { return stock_[index]; }  // 0 is the bottom
    int RunsHome() const { return home_; }
    Suit RunHomeSuit(int i) const { return static_cast<Suit>(homeSuits_[i]); }
    int CardsOnTable() const { return begin_[Board::Columns]; }
    int FaceDownCount() const;
    bool Won() const { return home_ == Board::Runs; }

    // The first index of the column's movable run: its longest bottom sequence of face-up
    // cards, each of the suit of the card above it and one rank lower; -1 when empty.
    int RunStart(int column) const;
    // The cards a lift of `from` followed by a drop on `to` moves: the whole run onto an
    // empty column, onto a card of rank T the part of the run from rank T - 1 down; 0 when
    // nothing moves (no such card, from = to, from empty).
    int MoveCount(int from, int to) const;
    // The same for `from` whose run starts at `runStart` (RunStart(from)), for a caller that
    // asks about many targets.
    int MoveCount(int from, int to, int runStart) const {
        if (from == to || from < 0 || to < 0 || from >= Board::Columns || to >= Board::Columns ||
            Empty(from))
            return 0;
        const int length = Size(from) - runStart;
        if (Empty(to)) return length;
        const int wanted = RankOf(Last(to)) - 1;
        const int top = RankOf(At(from, runStart)), bottom = RankOf(Last(from));
        if (wanted > top || wanted < bottom) return 0;
        return wanted - bottom + 1;
    }
    // The column a double tap on `from` sends its run to: the first other column ending one
    // rank above the run's top card in its suit; -1 for none.
    int DoubleTapTarget(int from) const;
    // The stock deals a row: ten cards in it, and no column empty while another holds a
    // card above its run.
    bool CanDeal() const;
    // The deal is refused only for the empty-column rule (the table asks to fill them).
    bool DealRefusedForEmptyColumns() const;
    // The bottom 13 cards of the column run King to Ace in one suit, face up.
    bool HasCompletedRun(int column) const;
    // The table's hint list, in its order: (from, to) pairs.
    std::vector<std::pair<int, int>> Hints() const;
    // The table's loss: the stock is empty, the game not won, and no hint is left.
    bool IsLost() const;

    // Playing. Each returns false and changes nothing when the step is not allowed. A move
    // or a deal completes at once: uncovered cards turn up and completed runs go home.
    bool Move(int from, int to, ModelStep* step = nullptr);
    bool Deal(ModelStep* step = nullptr);
    // A step of a line: a deal or a move with the step's count; false when it does not fit.
    bool Play(const ModelStep& step);

    // A 128-bit key of the position (the cards of the columns in place, face up or down,
    // and the stock's size: its cards follow from the deal). With the stock empty the
    // columns can be told apart by nothing any more, and the key is that of the columns in
    // sorted order, so positions that differ only in which column holds what share it.
    struct Key {
        std::uint64_t a = 0, b = 0;
        bool operator==(const Key&) const = default;
        Key operator+(const Key& o) const { return {a + o.a, b + o.b}; }
        Key operator-(const Key& o) const { return {a - o.a, b - o.b}; }
    };
    Key PositionKey() const;
    // The key is made of the columns' own keys (each with its place while the stock holds
    // cards, without once it is empty) added up, so a caller that knows which columns a
    // step changed can update a position's key from those alone: PositionKey() is
    // KeyOf(the sum of every ColumnKey, StockSize()).
    Key ColumnKey(int column) const;
    static Key KeyOf(Key columnKeySum, int stockSize);

    // The columns as text, for tests and messages: "S9 h4 | ..." (lower case face down).
    std::string Text() const;

    bool operator==(const BoardModel& o) const;

  private:
    void Remove(int column, int count, Card* out);
    void Insert(int column, const Card* cards, int count);
    // Moves the last `count` cards of `from` onto `to`.
    void Shift(int from, int to, int count);
    void FlipLast(int column);
    // Sends the column's completed run home and turns up the card it uncovers.
    void Collect(int column);

    std::array<Card, Board::Cards> cards_{};  // the columns one after another
    // Column c holds cards_[begin_[c]] to cards_[begin_[c + 1] - 1].
    std::array<std::uint8_t, Board::Columns + 1> begin_{};
    std::array<Card, MaxStock> stock_{};
    std::uint8_t stockSize_ = 0;
    std::uint8_t home_ = 0;
    std::array<std::uint8_t, Board::Runs> homeSuits_{};
};
