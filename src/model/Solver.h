#pragma once
// The deal checker: a search over the board model that sees the face-down cards and the
// stock, and answers whether the position can be won, with a winning line, that it
// cannot, or that it could not tell within its budget.
//
// It searches in passes with growing budgets. The first ones are beam searches, one level
// per stock deal: from the level's positions every position that moves alone reach is
// looked at best first (by what the board shows: runs home, cards still face down, cards
// joined in suit, empty columns), and the stock is dealt from the few best positions that
// let it be dealt, which start the next level. They find most wins in a few thousand
// positions. Some beams also take sideways moves that free a card for a run of its suit,
// and some keep few deals with the same face-down cards left in each column, so the
// deals they go on from differ in what they have turned up. The last pass is complete:
// a depth-first search over every move (the stock dealt only once no move improves the
// position), with a transposition table of position keys so every position is searched
// once (with the stock empty, positions that differ only in which column holds what are
// one), leaving out only moves that give a position already counted (with the stock
// empty: a column moved whole onto an empty one, and every empty target after the
// first). A "not winnable" answer comes only from this pass having searched every
// position it could reach; no ordering or narrowing of the other passes can give one.
//
// The search runs in slices (Run with a node count), so a caller can spread it over frames
// or hand it to a thread; it owns all its memory and shares nothing.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/BoardModel.h"

enum class Verdict { Undecided, Winnable, NotWinnable };

struct SolveLimits {
    double seconds = 10;                  // the time the search may take in all
    std::uint64_t nodes = 0;              // positions it may expand in all; 0: no limit
    std::size_t tableBytes = 128u << 20;  // the complete pass's transposition table at most
};

struct SolveResult {
    Verdict verdict = Verdict::Undecided;
    std::vector<ModelStep> line;  // for Winnable: from the start to the win
    std::uint64_t nodes = 0;      // positions expanded
    double seconds = 0;           // time spent searching
    std::size_t peakBytes = 0;    // the most memory the search held
};

class Solver {
  public:
    explicit Solver(const BoardModel& start, SolveLimits limits = {});
    ~Solver();
    Solver(const Solver&) = delete;
    Solver& operator=(const Solver&) = delete;

    // Expands up to `nodes` more positions (0: until done). True once the answer is known
    // or the budget is spent.
    bool Run(std::uint64_t nodes = 0);
    bool Done() const { return done_; }
    const SolveResult& Result() const { return result_; }

    // The whole search at once.
    static SolveResult Solve(const BoardModel& start, SolveLimits limits = {});

    class Pass;

  private:
    void StartPass();
    void Finish(Verdict verdict);

    BoardModel start_;
    SolveLimits limits_;
    SolveResult result_;
    bool done_ = false;
    int pass_ = -1;
    std::unique_ptr<Pass> current_;   // the beam being run, or null for the complete search
    std::unique_ptr<Pass> complete_;  // the complete search, kept between its slots
    std::uint64_t slotEnd_ = 0;       // where its slot ends in nodes; 0: it runs to the end
    std::chrono::steady_clock::duration spent_{};
};
