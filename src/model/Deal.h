#pragma once
// Deal numbers: which 104-card stock a number gives in each variant. The shuffle draws
// from its own generator and range reduction, written out here, so a number gives the same
// deal with every standard library, compiler and CPU (a standard distribution is not
// specified bit for bit and differs between libstdc++ and libc++).
#include <array>
#include <cstdint>

#include "data/Board.h"
#include "data/GameTypes.h"

// One card of a deck order.
struct DealCard {
    Suit suit = Suit::Spade;
    int rank = 0;
    bool operator==(const DealCard&) const = default;
};

class Deal {
  public:
    // Deal numbers run from 1 to MaxNumber; 0 stands for a deal of unknown number (a game
    // saved by an older build).
    static constexpr std::uint32_t MaxNumber = 999999999;
    static constexpr bool IsNumber(long long n) { return n >= 1 && n <= MaxNumber; }

    using Order = std::array<DealCard, Board::Cards>;
    // For k = 0 to 103, the index taken from the cards not yet shuffled (there are 104 - k
    // of them): the stock is built bottom first from those picks.
    using Picks = std::array<int, Board::Cards>;

    static Picks PicksOf(std::uint32_t number);
    // The variant's 104 cards in the order they are made before the shuffle; false for a
    // mode other than 1 to 3.
    static bool Unshuffled(int mode, Order& out);
    // The stock of deal `number`, bottom (index 0) to top; false for a mode other than 1
    // to 3.
    static bool StockOf(int mode, std::uint32_t number, Order& out);
    // A deal number from 64 random bits.
    static std::uint32_t NumberFromBits(std::uint64_t bits);
};

// The shuffle's generator: SplitMix64, seeded with the deal number, and an unbiased
// reduction to a range (multiply and shift, redrawing the few values that would bias it).
class DealRandom {
  public:
    explicit DealRandom(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next();
    // Uniform in [0, n) for 1 <= n <= 2^32.
    std::uint32_t Below(std::uint64_t n);

  private:
    std::uint64_t state_;
};
