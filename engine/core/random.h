#pragma once
#include <cstdint>

namespace eng {

/// The game's one random source. Seeded from the clock unless `Seed` (or `--seed`) sets it,
/// so a seeded run is repeatable.
class Random {
public:
    static void Seed(uint64_t seed);
    /// A whole number from [a, b); returns a when b <= a.
    static int Range(int a, int b);
    /// A number from [a, b], both ends included.
    static float Range(float a, float b);
    /// A number from [0, 1).
    static double Unit();
};

}  // namespace eng
