/*
 * Draws its numbers from one shared 64-bit Mersenne Twister, built on first use from the system's
 * random device, so reseeding it changes all later draws.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
std::mt19937_64& Generator() {
    static std::mt19937_64 gen{std::random_device{}()};
    return gen;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    Generator().seed(seed);
}
void Random::SeedFromDevice() {
    std::random_device rd;
    // Two 32-bit draws fill the two halves of the 64-bit seed.
    Generator().seed((static_cast<std::uint64_t>(rd()) << 32) ^ rd());
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both its ends, hence the minus one: Range(0, 3) draws 0, 1 or 2.
    std::uniform_int_distribution<long long> d(minInclusive,
                                               static_cast<long long>(maxExclusive) - 1);
    return static_cast<int>(d(Generator()));
}

std::uint64_t Random::Bits() {
    return Generator()();
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 reaches both 0 and 1.
    const auto bits = static_cast<std::uint32_t>(Generator()() >> 40);
    return static_cast<float>(bits) / 16777215.0f;
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

}  // namespace engine
