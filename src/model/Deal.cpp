#include "model/Deal.h"

std::uint64_t DealRandom::Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint32_t DealRandom::Below(std::uint64_t n) {
    if (n <= 1) return 0;
    // The high 32 bits of a draw times n fall in [0, n); the draws whose low part lies
    // below 2^32 mod n would make some results one draw more likely, and are redrawn.
    const std::uint64_t limit = (0x100000000ull - n) % n;
    for (;;) {
        const std::uint64_t x = Next() >> 32;
        const std::uint64_t m = x * n;
        if ((m & 0xFFFFFFFFull) >= limit) return static_cast<std::uint32_t>(m >> 32);
    }
}

Deal::Picks Deal::PicksOf(std::uint32_t number) {
    DealRandom random(number);
    Picks picks{};
    for (int k = 0; k < Board::Cards; ++k)
        picks[static_cast<std::size_t>(k)] = static_cast<int>(random.Below(Board::Cards - k));
    return picks;
}

bool Deal::Unshuffled(int mode, Order& out) {
    std::size_t at = 0;
    auto suitRuns = [&](Suit suit, int times) {
        for (int t = 0; t < times; ++t)
            for (int n = Board::Ace; n <= Board::King; ++n)
                out[at++] = {suit, n};
    };
    switch (mode) {
        case 1:
            suitRuns(Suit::Spade, 8);
            return true;
        case 2:
            suitRuns(Suit::Spade, 4);
            suitRuns(Suit::Heart, 4);
            return true;
        case 3:
            suitRuns(Suit::Spade, 2);
            suitRuns(Suit::Diamond, 2);
            suitRuns(Suit::Club, 2);
            suitRuns(Suit::Heart, 2);
            return true;
        default:
            return false;
    }
}

bool Deal::StockOf(int mode, std::uint32_t number, Order& out) {
    Order left;
    if (!Unshuffled(mode, left)) return false;
    const Picks picks = PicksOf(number);
    std::size_t n = left.size();
    for (std::size_t k = 0; k < out.size(); ++k) {
        const auto r = static_cast<std::size_t>(picks[k]);
        out[k] = left[r];
        // The remaining cards keep their order, as the table's list does when one is taken.
        for (std::size_t i = r; i + 1 < n; ++i)
            left[i] = left[i + 1];
        --n;
    }
    return true;
}

std::uint32_t Deal::NumberFromBits(std::uint64_t bits) {
    // 2^64 is no multiple of MaxNumber: the bias is below one part in 10^10.
    return static_cast<std::uint32_t>(1 + bits % MaxNumber);
}
