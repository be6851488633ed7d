/*
 * The draws share one process-wide generator, so the order of calls decides which caller gets
 * which number. It is built on first use from the steady clock, and Seed overwrites its whole
 * state, which restarts the sequence from a known point.
 */
#include "engine/core/random.h"

#include <chrono>

namespace eng {
namespace {

// splitmix64 seeding a xoshiro256** generator: same sequence on every platform.
struct Generator {
    uint64_t s[4]{};
    void seed(uint64_t x) {
        for (auto& word : s) {
            x += 0x9E3779B97F4A7C15ull;
            uint64_t z = x;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t next() {
        const uint64_t result = rotl(s[1] * 5, 7) * 9;
        const uint64_t t = s[1] << 17;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 45);
        return result;
    }
};

Generator& Gen() {
    static Generator g = [] {
        Generator g;
        g.seed(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
        return g;
    }();
    return g;
}

}  // namespace

void Random::Seed(uint64_t seed) { Gen().seed(seed); }

double Random::Unit() { return static_cast<double>(Gen().next() >> 11) * 0x1.0p-53; }

int Random::Range(int a, int b) {
    // An empty range draws nothing, so it does not advance the generator.
    if (b <= a) return a;
    // The span is taken in 64 bits because b - a can overflow int: from -2147483648 to 2147483647
    // it is 4294967295.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
    return static_cast<int>(a + static_cast<int64_t>(Gen().next() % span));
}

float Random::Range(float a, float b) {
    if (b <= a) return a;
    // Dividing by 2^53 - 1, the largest 53-bit value, lets u reach exactly 1.
    const double u =
        static_cast<double>(Gen().next() >> 11) / static_cast<double>((1ull << 53) - 1);
    return static_cast<float>(a + (b - a) * u);
}

}  // namespace eng
