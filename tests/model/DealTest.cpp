// Deal numbers: each gives one deal, the same with every standard library and CPU. The
// pinned values below are checked on x86-64 and under qemu on ARM64 (scripts/test-arm64);
// scripts/test-web-deals compares the WebAssembly build with the native one.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "model/Deal.h"

namespace {

std::string Text(const Deal::Order& order, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i)
        out += (i ? " " : "") + std::to_string(order[i].rank) +
               "SHCD"[static_cast<int>(order[i].suit) & 3];
    return out;
}

// FNV-1a over the stocks of deals 1 to `last`.
std::uint64_t Fingerprint(int mode, std::uint32_t last) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (std::uint32_t n = 1; n <= last; ++n) {
        Deal::Order stock;
        EXPECT_TRUE(Deal::StockOf(mode, n, stock));
        for (const DealCard& c : stock) {
            h ^= static_cast<std::uint64_t>(static_cast<int>(c.suit) * 16 + c.rank);
            h *= 0x100000001b3ull;
        }
    }
    return h;
}

}  // namespace

TEST(Deal, NumbersGiveThePinnedDealsOnEveryPlatform) {
    Deal::Order stock;
    ASSERT_TRUE(Deal::StockOf(3, 1, stock));
    EXPECT_EQ(Text(stock, 12), "7C 13C 11H 6D 7D 2H 13H 1C 2D 5H 13D 11C");
    ASSERT_TRUE(Deal::StockOf(1, Deal::MaxNumber, stock));
    EXPECT_EQ(Text(stock, 6), "11S 5S 8S 10S 13S 13S");
    // Deal 2835548 is the first whose shuffle redraws (at its eleventh pick, one draw in
    // about 40 million): the redraw that keeps every pick unbiased is part of what a number
    // deals.
    ASSERT_TRUE(Deal::StockOf(3, 2835548, stock));
    EXPECT_EQ(Text(stock, 16), "13H 13D 9H 13D 8D 10S 1D 7D 1C 7C 11C 7H 13C 3H 1H 2H");
    EXPECT_EQ(Fingerprint(1, 1000), 13563399813679642965ull);
    EXPECT_EQ(Fingerprint(2, 1000), 7844000038008744501ull);
    EXPECT_EQ(Fingerprint(3, 1000), 13907957064097712085ull);
}

TEST(Deal, EveryVariantDealsItsOwnDeckAndEveryNumberItsOwnOrder) {
    const std::map<int, std::map<int, int>> suitsOf = {
        {1, {{0, 104}}}, {2, {{0, 52}, {1, 52}}}, {3, {{0, 26}, {1, 26}, {2, 26}, {3, 26}}}};
    for (const auto& [mode, suits] : suitsOf) {
        std::set<std::string> seen;
        for (std::uint32_t n : {1u, 2u, 3u, 77u, 123456u, Deal::MaxNumber}) {
            Deal::Order stock;
            ASSERT_TRUE(Deal::StockOf(mode, n, stock));
            std::map<int, int> bySuit, byRank;
            for (const DealCard& c : stock) {
                ++bySuit[static_cast<int>(c.suit)];
                ++byRank[c.rank];
            }
            EXPECT_EQ(bySuit, suits) << mode << " " << n;
            for (int r = 1; r <= 13; ++r)
                EXPECT_EQ(byRank[r], 8) << mode << " " << n << " rank " << r;
            EXPECT_TRUE(seen.insert(Text(stock, stock.size())).second) << mode << " " << n;
        }
    }
    Deal::Order unused;
    EXPECT_FALSE(Deal::StockOf(0, 1, unused));
    EXPECT_FALSE(Deal::StockOf(4, 1, unused));
}

TEST(Deal, TheRangeReductionIsUniformAndStaysInRange) {
    DealRandom random(42);
    EXPECT_EQ(random.Below(1), 0u);
    for (int i = 0; i < 1000; ++i)
        EXPECT_LT(random.Below(0x100000000ull), 0x100000000ull);
    // Six outcomes of 60,000 draws: each within 4 % of its share.
    std::map<std::uint32_t, int> counts;
    for (int i = 0; i < 60000; ++i)
        ++counts[random.Below(6)];
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [value, count] : counts) {
        EXPECT_LT(value, 6u);
        EXPECT_NEAR(count, 10000, 400) << value;
    }
    // The picks shrink with the cards left.
    const Deal::Picks picks = Deal::PicksOf(5);
    for (int k = 0; k < 104; ++k)
        EXPECT_LT(picks[static_cast<std::size_t>(k)], 104 - k);
}

// Over many numbers every card is as likely as any other at the bottom of the stock, at
// the top (the first card dealt) and at the last card of the opening deal, and each pick
// takes every index it may: every order of the deck can be dealt. Deal numbers 1 to N are
// fixed, so the check gives the same answer every run; the chi-square bound (51 degrees of
// freedom) is exceeded by chance once in a thousand.
TEST(Deal, EveryCardIsAsLikelyAtEveryPlaceAndEveryPickTakesEveryIndex) {
    constexpr int kKinds = 52;  // the four-suit deck holds each card twice
    constexpr int kNumbers = kKinds * 200;
    const std::size_t places[] = {0, 50, 103};
    std::map<std::size_t, std::map<int, int>> counts;
    std::vector<std::set<int>> picked(104);
    for (std::uint32_t n = 1; n <= kNumbers; ++n) {
        Deal::Order stock;
        ASSERT_TRUE(Deal::StockOf(3, n, stock));
        for (const std::size_t k : places)
            ++counts[k][static_cast<int>(stock[k].suit) * 13 + stock[k].rank - 1];
        const Deal::Picks picks = Deal::PicksOf(n);
        for (std::size_t k = 0; k < picks.size(); ++k)
            picked[k].insert(picks[k]);
    }
    for (const std::size_t k : places) {
        double chiSquare = 0;
        const double expected = static_cast<double>(kNumbers) / kKinds;
        for (int kind = 0; kind < kKinds; ++kind) {
            const double d = counts[k][kind] - expected;
            chiSquare += d * d / expected;
        }
        EXPECT_LT(chiSquare, 86.66) << "stock place " << k;
    }
    for (std::size_t k = 0; k < picked.size(); ++k) {
        ASSERT_EQ(picked[k].size(), 104 - k) << "pick " << k;
        EXPECT_EQ(*picked[k].rbegin(), static_cast<int>(103 - k)) << "pick " << k;
    }
}

TEST(Deal, RandomBitsGiveNumbersInRange) {
    for (std::uint64_t bits : {0ull, 1ull, 998ull, 999999998ull, 999999999ull, ~0ull}) {
        const std::uint32_t n = Deal::NumberFromBits(bits);
        EXPECT_TRUE(Deal::IsNumber(n)) << bits;
    }
    EXPECT_EQ(Deal::NumberFromBits(0), 1u);
    EXPECT_EQ(Deal::NumberFromBits(999999998ull), Deal::MaxNumber);
    EXPECT_EQ(Deal::NumberFromBits(999999999ull), 1u);
}
