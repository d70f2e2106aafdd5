#include "model/Solver.h"

#include <algorithm>
#include <queue>

namespace {

using Card = BoardModel::Card;

// ---- What a position is worth, for ordering the search (never for pruning). ----

// Ways of weighing a position. Deals differ in what they need most (cards turned up, an
// empty column kept, suits gathered), so the passes take turns with these.
struct Weights {
    int runHome, faceDown, faceDownDepth, empty, inSuit, offSuit, breakCost;
};
constexpr Weights kWeights[] = {
    {1000, 40, 2, 45, 22, 6, 4},   // balanced
    {1000, 40, 10, 45, 22, 6, 4},  // a column's deep face-down cards cost more
    {1000, 80, 2, 80, 22, 6, 4},   // turning cards up and empty columns first
    {1000, 40, 2, 45, 12, 8, 4},   // sequences of any suit count nearly as much
};

int ColumnWorth(const BoardModel& b, int c, const Weights& w) {
    const int n = b.Size(c);
    if (n == 0) return w.empty;
    int e = 0;
    for (int i = 0; i < n; ++i) {
        const Card card = b.At(c, i);
        if (BoardModel::IsDown(card)) {
            // The more face-down cards a column holds, the further it is from empty.
            e -= w.faceDown + w.faceDownDepth * i;
            continue;
        }
        if (i + 1 == n) break;
        const Card below = b.At(c, i + 1);
        if (BoardModel::RankOf(card) == BoardModel::RankOf(below) + 1)
            e += BoardModel::SuitOf(card) == BoardModel::SuitOf(below) ? w.inSuit : w.offSuit;
        else
            e -= w.breakCost;
    }
    return e;
}

int Evaluate(const BoardModel& b, const Weights& w) {
    int e = w.runHome * b.RunsHome();
    for (int c = 0; c < Board::Columns; ++c)
        e += ColumnWorth(b, c, w);
    return e;
}

// ---- Moves. ----

// Moves from one position: one run between two columns at most, and the deal.
constexpr int kMaxMoves = Board::Columns * (Board::Columns - 1) + 1;

struct Move {
    std::int8_t from, to;   // from < 0: the stock deal
    std::uint8_t runs = 1;  // above 1: that many runs of a descending sequence at once
};
static_assert(sizeof(Move) == 3);

// Calls f(from, to, count, runStart) for every move worth searching: every move that gives a
// position, less those whose position is one already counted. With the stock empty the columns are
// interchangeable: a column moved whole onto an empty one changes nothing, and all empty
// columns are one target.
template <class F>
void ForEachMove(const BoardModel& b, F&& f) {
    const bool stockEmpty = b.StockSize() == 0;
    int firstEmpty = -1;
    for (int c = 0; c < Board::Columns && firstEmpty < 0; ++c)
        if (b.Empty(c)) firstEmpty = c;
    for (int from = 0; from < Board::Columns; ++from) {
        if (b.Empty(from)) continue;
        const int whole = b.Size(from);
        const int runStart = b.RunStart(from);
        for (int to = 0; to < Board::Columns; ++to) {
            if (to == from) continue;
            const int count = b.MoveCount(from, to, runStart);
            if (count == 0) continue;
            if (stockEmpty && b.Empty(to) && (to != firstEmpty || count == whole)) continue;
            f(from, to, count, runStart);
        }
    }
}

// A move that only shifts cards sideways: onto a card of another suit, leaving a face-up
// card above it that held it just as well, or splitting a run of one suit. The beams leave
// such moves out (the complete pass does not): they multiply the positions of a level and
// seldom lead anywhere a better move does not. With `joins`, one that frees a card a
// third column's run of its suit could then join is kept.
// (A move onto an empty column never counts as one: taking a run off the card that holds
// it is how that card is freed.)
bool Lateral(const BoardModel& b, int from, int to, int k, int runStart, bool joins) {
    if (b.Empty(to) || k == 0) return false;
    const Card x = b.At(from, k);
    if (BoardModel::SuitOf(b.Last(to)) == BoardModel::SuitOf(x)) return false;
    const Card parent = b.At(from, k - 1);
    if (BoardModel::IsDown(parent)) return false;
    if (k <= runStart && BoardModel::RankOf(parent) != BoardModel::RankOf(x) + 1) return false;
    if (!joins) return true;
    // Unless the card it frees can then take a run of its own suit from a third column.
    const int wanted = BoardModel::RankOf(parent) - 1;
    for (int c = 0; c < Board::Columns; ++c) {
        if (c == from || c == to || b.Empty(c)) continue;
        const int start = b.RunStart(c);
        const Card top = b.At(c, start), bottom = b.Last(c);
        if (BoardModel::SuitOf(top) == BoardModel::SuitOf(parent) &&
            BoardModel::RankOf(top) >= wanted && BoardModel::RankOf(bottom) <= wanted &&
            !BoardModel::IsDown(top))
            return false;
    }
    return true;
}

// The runs at the bottom of a column that lie in one descending sequence (each run's top
// card one rank below the card above it, of another suit): where each begins, the bottom
// run first.
int SequenceRuns(const BoardModel& b, int column, std::array<int, Board::Ranks>& begins) {
    if (b.Empty(column)) return 0;
    int count = 0;
    int start = b.RunStart(column);
    begins[static_cast<std::size_t>(count++)] = start;
    while (start > 0 && count < Board::Ranks) {
        const Card above = b.At(column, start - 1);
        if (BoardModel::IsDown(above) ||
            BoardModel::RankOf(above) != BoardModel::RankOf(b.At(column, start)) + 1)
            break;
        int j = start - 1;
        while (j > 0) {
            const Card up = b.At(column, j - 1), here = b.At(column, j);
            if (BoardModel::IsDown(up) || BoardModel::SuitOf(up) != BoardModel::SuitOf(here) ||
                BoardModel::RankOf(up) != BoardModel::RankOf(here) + 1)
                break;
            --j;
        }
        begins[static_cast<std::size_t>(count++)] = j;
        start = j;
    }
    return count;
}

// Moves the bottom `runs` runs of `from` onto `to` one run at a time, parking runs on the
// `free` empty columns (2^free runs at most): the way a player moves a sequence of mixed
// suits. False when a step does not go as planned (the board is then spoilt).
bool MoveRuns(BoardModel& b, int from, int runs, int to,
              const std::array<int, Board::Columns>& free, int freeCount,
              std::vector<ModelStep>* steps) {
    if (runs == 1) {
        ModelStep step;
        if (b.MoveCount(from, to) != b.Size(from) - b.RunStart(from) || !b.Move(from, to, &step))
            return false;
        if (steps) steps->push_back(step);
        return true;
    }
    if (freeCount == 0) return false;
    const int park = free[static_cast<std::size_t>(freeCount - 1)];
    const int parked = runs / 2;
    return MoveRuns(b, from, parked, park, free, freeCount - 1, steps) &&
           MoveRuns(b, from, runs - parked, to, free, freeCount - 1, steps) &&
           MoveRuns(b, park, parked, to, free, freeCount - 1, steps);
}

// The empty columns other than `a` and `b`.
int FreeColumns(const BoardModel& board, int a, int b, std::array<int, Board::Columns>& free) {
    int n = 0;
    for (int c = 0; c < Board::Columns; ++c)
        if (c != a && c != b && board.Empty(c)) free[static_cast<std::size_t>(n++)] = c;
    return n;
}

// Calls f(from, to, runs) for every sequence of two runs or more that can be moved whole
// onto a card one rank above its top or onto an empty column.
template <class F>
void ForEachSequenceMove(const BoardModel& b, F&& f) {
    const bool stockEmpty = b.StockSize() == 0;
    int firstEmpty = -1;
    for (int c = 0; c < Board::Columns && firstEmpty < 0; ++c)
        if (b.Empty(c)) firstEmpty = c;
    std::array<int, Board::Ranks> begins;
    std::array<int, Board::Columns> free;
    for (int from = 0; from < Board::Columns; ++from) {
        const int runs = SequenceRuns(b, from, begins);
        for (int to = 0; to < Board::Columns && runs >= 2; ++to) {
            if (to == from) continue;
            const int room = 1 << FreeColumns(b, from, to, free);
            if (b.Empty(to)) {
                if (stockEmpty && to != firstEmpty) continue;
                // The longest that fits, short of the whole column.
                int k = std::min(runs, room);
                if (begins[static_cast<std::size_t>(k - 1)] == 0) --k;
                if (k >= 2) f(from, to, k);
                continue;
            }
            const int wanted = BoardModel::RankOf(b.Last(to)) - 1;
            for (int k = 2; k <= std::min(runs, room); ++k)
                if (BoardModel::RankOf(b.At(from, begins[static_cast<std::size_t>(k - 1)])) ==
                    wanted)
                    f(from, to, k);
        }
    }
}

BoardModel After(const BoardModel& b, Move m, std::vector<ModelStep>* steps = nullptr) {
    BoardModel child = b;
    ModelStep step;
    if (m.from < 0) {
        child.Deal(&step);
    } else if (m.runs > 1) {
        std::array<int, Board::Columns> free;
        const int n = FreeColumns(child, m.from, m.to, free);
        MoveRuns(child, m.from, m.runs, m.to, free, n, steps);
        return child;
    } else {
        child.Move(m.from, m.to, &step);
    }
    if (steps) steps->push_back(step);
    return child;
}

// A single step (a deal or a move of one run), and what it was.
BoardModel AfterOne(const BoardModel& b, Move m, ModelStep* step) {
    BoardModel child = b;
    if (m.from < 0)
        child.Deal(step);
    else
        child.Move(m.from, m.to, step);
    return child;
}

// ---- The set of positions met: open addressing over 128-bit keys. ----

class KeySet {
  public:
    explicit KeySet(std::size_t maxBytes) {
        maxSlots_ = 1u << 12;
        while (maxSlots_ * 2 * sizeof(BoardModel::Key) <= maxBytes)
            maxSlots_ *= 2;
        slots_.assign(std::min<std::size_t>(maxSlots_, 1u << 12), BoardModel::Key{});
    }
    // True when the key is new. Once the set is full a new key is not kept (its position
    // is searched again when met again) and `full` is set.
    bool Insert(BoardModel::Key key) {
        if (key.a == 0 && key.b == 0) key.a = 1;
        if ((used_ + 1) * 2 > slots_.size() && slots_.size() < maxSlots_) Grow();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = key.a & mask;; i = (i + 1) & mask) {
            BoardModel::Key& slot = slots_[i];
            if (slot == key) return false;
            if (slot.a == 0 && slot.b == 0) {
                if ((used_ + 1) * 10 > slots_.size() * 9) {
                    full = true;
                    return true;
                }
                slot = key;
                ++used_;
                return true;
            }
        }
    }
    std::size_t Bytes() const { return slots_.capacity() * sizeof(BoardModel::Key); }
    bool full = false;

  private:
    void Grow() {
        std::vector<BoardModel::Key> old(slots_.size() * 2, BoardModel::Key{});
        old.swap(slots_);
        const std::size_t mask = slots_.size() - 1;
        for (const BoardModel::Key& k : old) {
            if (k.a == 0 && k.b == 0) continue;
            std::size_t i = k.a & mask;
            while (!(slots_[i].a == 0 && slots_[i].b == 0))
                i = (i + 1) & mask;
            slots_[i] = k;
        }
    }
    std::vector<BoardModel::Key> slots_;
    std::size_t maxSlots_ = 0;
    std::size_t used_ = 0;
};

enum class Status { Running, Won, Failed, Exhausted };

}  // namespace

// One pass of the search, run in slices.
class Solver::Pass {
  public:
    virtual ~Pass() = default;
    // Expands up to `nodes` positions (counted into r.nodes); Won fills r.line.
    virtual Status Step(std::uint64_t nodes, SolveResult& r) = 0;
    virtual std::size_t Bytes() const = 0;
};

namespace {

// The complete pass: depth first over every move worth searching, each position once.
class DepthFirst final : public Solver::Pass {
  public:
    DepthFirst(const BoardModel& start, std::size_t tableBytes) : seen_(tableBytes) {
        stack_.reserve(256);
        Enter(start, ModelStep{}, start.PositionKey());
    }

    Status Step(std::uint64_t nodes, SolveResult& r) override {
        for (std::uint64_t i = 0; i < nodes; ++i) {
            if (stack_.empty()) return cutOff_ ? Status::Failed : Status::Exhausted;
            Frame& f = stack_.back();
            if (f.next >= f.count) {
                stack_.pop_back();
                continue;
            }
            const Move m = f.moves[f.next++];
            ModelStep step;
            const BoardModel child = AfterOne(f.board, m, &step);
            if (child.Won()) {
                for (std::size_t k = 1; k < stack_.size(); ++k)
                    r.line.push_back(stack_[k].via);
                r.line.push_back(step);
                return Status::Won;
            }
            BoardModel::Key key;
            if (m.from < 0) {
                key = child.PositionKey();
            } else {
                const auto from = static_cast<std::size_t>(m.from);
                const auto to = static_cast<std::size_t>(m.to);
                key = BoardModel::KeyOf(f.keySum - f.columnKey[from] - f.columnKey[to] +
                                            child.ColumnKey(m.from) + child.ColumnKey(m.to),
                                        child.StockSize());
            }
            if (Enter(child, step, key)) ++r.nodes;
        }
        return Status::Running;
    }

    std::size_t Bytes() const override { return seen_.Bytes() + stack_.capacity() * sizeof(Frame); }

  private:
    // A path longer than this is cut off, and a pass that cut one proves nothing. Depth
    // first, a path can hold most of the positions met; at about 300 bytes a position this
    // is 60 MiB at most.
    static constexpr std::size_t kMaxDepth = 200000;

    struct Frame {
        BoardModel board;
        ModelStep via;
        std::array<Move, kMaxMoves> moves;
        std::uint8_t count = 0, next = 0;
        // The board's column keys and their sum, for its children's keys.
        std::array<BoardModel::Key, Board::Columns> columnKey;
        BoardModel::Key keySum;
    };

    // True when the position (its key `key`) was new and is now searched.
    bool Enter(const BoardModel& board, const ModelStep& via, BoardModel::Key key) {
        if (!seen_.Insert(key)) return false;
        if (stack_.size() >= kMaxDepth) {
            cutOff_ = true;
            return false;
        }
        Frame& f = stack_.emplace_back();
        f.board = board;
        f.via = via;
        // Best first by the position each move gives (its worth changes by the two columns
        // the move changes and the runs home); the deal after every move that improves on
        // this position, before the others.
        const Weights& w = kWeights[0];
        std::array<int, Board::Columns> columnWorth;
        int here = w.runHome * board.RunsHome();
        for (int c = 0; c < Board::Columns; ++c) {
            const auto i = static_cast<std::size_t>(c);
            here += columnWorth[i] = ColumnWorth(board, c, w);
            f.keySum = f.keySum + (f.columnKey[i] = board.ColumnKey(c));
        }
        std::array<int, kMaxMoves> worth;
        ForEachMove(board, [&](int from, int to, int, int) {
            const Move m{static_cast<std::int8_t>(from), static_cast<std::int8_t>(to)};
            const BoardModel child = After(board, m);
            worth[f.count] = here + w.runHome * (child.RunsHome() - board.RunsHome()) -
                             columnWorth[static_cast<std::size_t>(from)] -
                             columnWorth[static_cast<std::size_t>(to)] +
                             ColumnWorth(child, from, w) + ColumnWorth(child, to, w);
            f.moves[f.count++] = m;
        });
        std::array<std::uint8_t, kMaxMoves> order;
        for (int i = 0; i < f.count; ++i)
            order[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
        std::stable_sort(order.begin(), order.begin() + f.count,
                         [&](std::uint8_t x, std::uint8_t y) { return worth[x] > worth[y]; });
        std::array<Move, kMaxMoves> sorted;
        int n = 0;
        bool dealt = !board.CanDeal();
        for (int i = 0; i < f.count; ++i) {
            const std::uint8_t k = order[static_cast<std::size_t>(i)];
            if (!dealt && worth[k] <= here) {
                sorted[static_cast<std::size_t>(n++)] = {-1, -1};
                dealt = true;
            }
            sorted[static_cast<std::size_t>(n++)] = f.moves[k];
        }
        if (!dealt) sorted[static_cast<std::size_t>(n++)] = {-1, -1};
        f.moves = sorted;
        f.count = static_cast<std::uint8_t>(n);
        return true;
    }

    KeySet seen_;
    std::vector<Frame> stack_;
    bool cutOff_ = false;
};

// A beam pass: one level per stock deal. Within a level, positions reached by moves alone
// are expanded best first; the level ends after `perLevel` of them, and the next starts
// from the `width` best positions the deal gives.
class Beam final : public Solver::Pass {
  public:
    Beam(const BoardModel& start, int width, std::uint64_t perLevel, std::uint64_t patience,
         const Weights& weights, bool joins, bool shapes)
        : start_(start),
          joins_(joins),
          width_(width),
          perLevel_(perLevel),
          patience_(patience),
          weights_(weights),
          shapeCap_(shapes ? std::max(1, width / 8) : width),
          seen_(std::size_t{64} << 20) {
        links_.push_back({0, Move{kRoot, kRoot}});
        StartLevel({{Evaluate(start, weights_), 0, start, start.PositionKey(), 0}}, /*first=*/true);
    }

    Status Step(std::uint64_t nodes, SolveResult& r) override {
        for (std::uint64_t done = 0; done < nodes; ++done) {
            // A level ends when its budget is spent, or, for a pass with patience, once its
            // deals have not got better for that many positions.
            if (open_.empty() || expanded_ >= perLevel_ ||
                (patience_ > 0 && static_cast<int>(candidates_.size()) == width_ &&
                 expanded_ - improved_ >= patience_)) {
                if (!NextLevel()) return Status::Failed;
                continue;
            }
            const Entry e = open_.top();
            open_.pop();
            std::uint32_t id = e.parent;
            BoardModel board;
            if (e.move.from == kRoot) {
                board = boards_[id - levelBase_];
            } else {
                board = After(boards_[e.parent - levelBase_], e.move);
                id = static_cast<std::uint32_t>(links_.size());
                links_.push_back({e.parent, e.move});
                boards_.push_back(board);
            }
            ++expanded_;
            ++r.nodes;
            if (Expand(id, board, r)) return Status::Won;
        }
        return Status::Running;
    }

    std::size_t Bytes() const override {
        return seen_.Bytes() + boards_.capacity() * sizeof(BoardModel) +
               links_.capacity() * sizeof(Link) + open_.size() * sizeof(Entry) +
               candidates_.capacity() * sizeof(Candidate);
    }

  private:
    static constexpr std::int8_t kRoot = -2;
    struct Link {
        std::uint32_t parent;
        Move move;
    };
    struct Entry {
        int worth;
        std::uint32_t order;  // later first among equals: the search keeps going deeper
        std::uint32_t parent;
        Move move;
        bool operator<(const Entry& o) const {
            return worth != o.worth ? worth < o.worth : order < o.order;
        }
    };
    struct Candidate {
        int worth;
        std::uint32_t parent;  // the position the deal was made from
        BoardModel board;      // after the deal
        BoardModel::Key key;   // the board's
        std::uint64_t shape;   // its face-down cards: how many in each column
    };

    static std::uint64_t ShapeOf(const BoardModel& b) {
        std::uint64_t shape = 0;
        for (int c = 0; c < Board::Columns; ++c) {
            int down = 0;
            while (down < b.Size(c) && BoardModel::IsDown(b.At(c, down)))
                ++down;
            shape = shape << 6 | static_cast<std::uint64_t>(down);
        }
        return shape;
    }

    void StartLevel(std::vector<Candidate> starts, bool first = false) {
        open_ = {};
        seen_ = KeySet(std::size_t{64} << 20);
        boards_.clear();
        candidates_.clear();
        expanded_ = 0;
        improved_ = 0;
        levelBase_ = first ? 0 : static_cast<std::uint32_t>(links_.size());
        for (Candidate& c : starts) {
            std::uint32_t id = 0;
            if (!first) {
                id = static_cast<std::uint32_t>(links_.size());
                links_.push_back({c.parent, Move{-1, -1}});
            }
            seen_.Insert(c.key);
            boards_.push_back(c.board);
            open_.push({c.worth, order_++, id, {kRoot, kRoot}});
        }
    }

    bool NextLevel() {
        if (candidates_.empty()) return false;
        std::sort(candidates_.begin(), candidates_.end(),
                  [](const Candidate& x, const Candidate& y) { return x.worth > y.worth; });
        StartLevel(std::move(candidates_));
        candidates_ = {};
        return true;
    }

    // Looks at the position's moves and deal; true when one of them wins.
    bool Expand(std::uint32_t id, const BoardModel& board, SolveResult& r) {
        bool won = false;
        if (board.CanDeal()) {
            const BoardModel dealt = After(board, Move{-1, -1});
            if (dealt.Won()) return Win(id, Move{-1, -1}, r);
            Offer({Evaluate(dealt, weights_), id, dealt, dealt.PositionKey(), ShapeOf(dealt)});
        }
        // A move changes two columns (a sequence's parking columns end empty again) and
        // perhaps the runs home: the child's worth and key are the parent's, changed by
        // those.
        std::array<int, Board::Columns> columnWorth;
        std::array<BoardModel::Key, Board::Columns> columnKey;
        BoardModel::Key keySum;
        int worth = weights_.runHome * board.RunsHome();
        for (int c = 0; c < Board::Columns; ++c) {
            const auto i = static_cast<std::size_t>(c);
            worth += columnWorth[i] = ColumnWorth(board, c, weights_);
            keySum = keySum + (columnKey[i] = board.ColumnKey(c));
        }
        auto consider = [&](const Move m) {
            if (won) return;
            const BoardModel child = After(board, m);
            if (child.Won()) {
                won = Win(id, m, r);
                return;
            }
            const auto from = static_cast<std::size_t>(m.from), to = static_cast<std::size_t>(m.to);
            if (!seen_.Insert(BoardModel::KeyOf(keySum - columnKey[from] - columnKey[to] +
                                                    child.ColumnKey(m.from) + child.ColumnKey(m.to),
                                                child.StockSize())))
                return;
            const int childWorth =
                worth + weights_.runHome * (child.RunsHome() - board.RunsHome()) -
                columnWorth[from] - columnWorth[to] + ColumnWorth(child, m.from, weights_) +
                ColumnWorth(child, m.to, weights_);
            open_.push({childWorth, order_++, id, m});
        };
        ForEachMove(board, [&](int from, int to, int count, int runStart) {
            if (Lateral(board, from, to, board.Size(from) - count, runStart, joins_)) return;
            consider({static_cast<std::int8_t>(from), static_cast<std::int8_t>(to)});
        });
        ForEachSequenceMove(board, [&](int from, int to, int runs) {
            consider({static_cast<std::int8_t>(from), static_cast<std::int8_t>(to),
                      static_cast<std::uint8_t>(runs)});
        });
        return won;
    }

    // Keeps the `width` best deals of the level, each position once.
    void Offer(Candidate c) {
        // At most shapeCap_ of them with the same cards still face down in each column:
        // deals that differ only in how the face-up cards lie crowd out the others.
        int same = 0;
        Candidate* worstSame = nullptr;
        for (Candidate& k : candidates_) {
            if (k.key == c.key) return;
            if (k.shape == c.shape && (++same, !worstSame || k.worth < worstSame->worth))
                worstSame = &k;
        }
        if (same >= shapeCap_) {
            if (worstSame->worth < c.worth) {
                *worstSame = c;
                improved_ = expanded_;
            }
            return;
        }
        if (static_cast<int>(candidates_.size()) < width_) {
            candidates_.push_back(c);
            improved_ = expanded_;
            return;
        }
        auto worst = std::min_element(
            candidates_.begin(), candidates_.end(),
            [](const Candidate& x, const Candidate& y) { return x.worth < y.worth; });
        if (worst->worth < c.worth) {
            *worst = c;
            improved_ = expanded_;
        }
    }

    // The line from the start: the moves of the links, played out into single steps.
    bool Win(std::uint32_t id, Move last, SolveResult& r) {
        std::vector<Move> moves{last};
        for (std::uint32_t at = id; at != 0; at = links_[at].parent)
            moves.push_back(links_[at].move);
        BoardModel b = start_;
        r.line.clear();
        for (auto it = moves.rbegin(); it != moves.rend(); ++it)
            b = After(b, *it, &r.line);
        return true;
    }

    BoardModel start_;
    bool joins_;
    int width_;
    std::uint64_t perLevel_;
    std::uint64_t patience_;  // 0: none
    Weights weights_;
    int shapeCap_;
    std::uint64_t improved_ = 0;  // when the level's deals last got better
    std::uint64_t expanded_ = 0;
    std::uint32_t order_ = 0;
    std::uint32_t levelBase_ = 0;
    std::vector<Link> links_;         // every position of every level: how it was reached
    std::vector<BoardModel> boards_;  // this level's positions, from levelBase_ on
    std::priority_queue<Entry> open_;
    KeySet seen_;
    std::vector<Candidate> candidates_;
};

// The passes: beams of growing width and depth, each size with every way of weighing,
// and the complete search, which runs a while early (it finds some wins the beams miss,
// in long lines) and then, resumed where it stopped, to the end.
struct PassPlan {
    int width;               // 0: the complete search
    std::uint64_t perLevel;  // a beam's positions per level at most; the complete search's
                             // positions in this slot (0: until it ends)
    int weights;
    std::uint64_t patience;  // a level ends once its deals have not improved for this long
    bool joins = false;      // sideways moves that free a card for a join in suit too
    bool shapes = false;     // few deals of one shape of face-down cards kept
};
constexpr PassPlan kPlan[] = {
    {2, 2000, 0, 60},
    {2, 1500, 1, 750},
    {6, 8000, 0, 4000},
    {6, 8000, 0, 4000, true},
    {6, 8000, 1, 4000},
    {6, 8000, 0, 4000, false, true},
    {0, 20000, 0, 0},
    {6, 8000, 2, 4000},
    {6, 8000, 3, 4000},
    {16, 40000, 0, 20000},
    {16, 40000, 0, 20000, false, true},
    {16, 40000, 1, 20000},
    {16, 40000, 1, 20000, true, true},
    {16, 40000, 2, 20000, false, true},
    {16, 40000, 3, 20000, false, true},
    {48, 150000, 0, 75000},
    {48, 150000, 0, 75000, false, true},
    {48, 150000, 1, 75000},
    {48, 150000, 1, 75000, true, true},
    {48, 150000, 2, 75000, false, true},
    {48, 150000, 3, 75000, false, true},
    {0, 0, 0, 0},
};

}  // namespace

Solver::Solver(const BoardModel& start, SolveLimits limits) : start_(start), limits_(limits) {
    if (start_.Won())
        Finish(Verdict::Winnable);
    else
        StartPass();
}

Solver::~Solver() = default;

SolveResult Solver::Solve(const BoardModel& start, SolveLimits limits) {
    Solver s(start, limits);
    s.Run();
    return s.Result();
}

void Solver::StartPass() {
    ++pass_;
    const PassPlan& p = kPlan[pass_];
    current_.reset();
    if (p.width == 0) {
        if (!complete_) complete_ = std::make_unique<DepthFirst>(start_, limits_.tableBytes);
        slotEnd_ = p.perLevel ? result_.nodes + p.perLevel : 0;
    } else {
        current_ = std::make_unique<Beam>(start_, p.width, p.perLevel, p.patience,
                                          kWeights[static_cast<std::size_t>(p.weights)], p.joins,
                                          p.shapes);
    }
}

bool Solver::Run(std::uint64_t nodes) {
    const auto began = std::chrono::steady_clock::now();
    const std::uint64_t stopAt = nodes ? result_.nodes + nodes : 0;
    // The clock is read between slices of this many positions.
    constexpr std::uint64_t kSlice = 256;
    while (!done_) {
        Pass& pass = current_ ? *current_ : *complete_;
        std::uint64_t slice = kSlice;
        if (stopAt) slice = std::min(slice, stopAt - result_.nodes);
        if (limits_.nodes)
            slice = std::min(slice, limits_.nodes - std::min(limits_.nodes, result_.nodes));
        if (!current_ && slotEnd_) slice = std::min(slice, slotEnd_ - result_.nodes);
        const Status status = slice > 0 ? pass.Step(slice, result_) : Status::Running;
        result_.peakBytes = std::max(
            result_.peakBytes, pass.Bytes() + (current_ && complete_ ? complete_->Bytes() : 0));
        if (status == Status::Won) {
            Finish(Verdict::Winnable);
            break;
        }
        if (status == Status::Exhausted) {
            Finish(Verdict::NotWinnable);
            break;
        }
        if (status == Status::Failed) {
            // The complete search cut a line off: it can prove nothing.
            if (!current_) {
                Finish(Verdict::Undecided);
                break;
            }
            StartPass();
            continue;
        }
        const auto spent = spent_ + (std::chrono::steady_clock::now() - began);
        if (std::chrono::duration<double>(spent).count() >= limits_.seconds ||
            (limits_.nodes && result_.nodes >= limits_.nodes)) {
            Finish(Verdict::Undecided);
            break;
        }
        // The complete search's early slot is spent: on with the beams.
        if (!current_ && slotEnd_ && result_.nodes >= slotEnd_) StartPass();
        if (stopAt && result_.nodes >= stopAt) break;
    }
    spent_ += std::chrono::steady_clock::now() - began;
    result_.seconds = std::chrono::duration<double>(spent_).count();
    return done_;
}

void Solver::Finish(Verdict verdict) {
    result_.verdict = verdict;
    done_ = true;
    current_.reset();
    complete_.reset();
}
