#pragma once
#include <cstdint>

namespace render {

/// A well-mixed hash of a lattice point and a seed: procedural detail (grain, book spines,
/// ragged strands) comes out the same on every run and every machine.
inline uint32_t LatticeHash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

/// 0..1 for a point on a line of the lattice.
inline float LatticeUnit(int i, int seed) {
    const uint32_t h = LatticeHash(static_cast<uint32_t>(i), 0, static_cast<uint32_t>(seed));
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

}  // namespace render
