#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace eng {

/// FNV-1a, the one hash the game uses where a value must be the same on every machine and in
/// every build (cache file names, the noise seeds of synthesized sounds): 32 or 64 bits. Feed
/// it bytes in pieces; the result is the same as feeding them at once.
template <class Word>
struct Fnv1a {
    static_assert(sizeof(Word) == 4 || sizeof(Word) == 8, "FNV-1a comes in 32 and 64 bits");
    static constexpr Word kOffset =
        sizeof(Word) == 4 ? Word(2166136261u) : Word(14695981039346656037ull);
    static constexpr Word kPrime = sizeof(Word) == 4 ? Word(16777619u) : Word(1099511628211ull);

    Word value = kOffset;

    constexpr Fnv1a& Bytes(const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) value = (value ^ b[i]) * kPrime;
        return *this;
    }
    constexpr Fnv1a& Text(std::string_view text) {
        for (const char c : text) value = (value ^ static_cast<unsigned char>(c)) * kPrime;
        return *this;
    }
    /// The bytes of a plain value as they lie in memory.
    template <class T>
    Fnv1a& Value(const T& v) {
        return Bytes(&v, sizeof v);
    }

    /// The hash of one text.
    static constexpr Word Of(std::string_view text) { return Fnv1a().Text(text).value; }
};

using Fnv1a32 = Fnv1a<uint32_t>;
using Fnv1a64 = Fnv1a<uint64_t>;

}  // namespace eng
