#pragma once
// The engine's uniform random generator. Unseeded by default; `--seed` makes a run
// reproducible.
#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range
    // is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float between a and b, both ends possible; a > b is accepted.
    static float Range(float a, float b);
    // Uniform float in [0, 1].
    static float Value();
    // The generator's next 64 bits as they are: the same on every standard library, where
    // the ranges above are not (a standard distribution is not specified bit for bit).
    static std::uint64_t Bits();
    static void Seed(std::uint64_t seed);
    static void SeedFromDevice();
};

}  // namespace engine
