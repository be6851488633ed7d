// The one hash names cache files and seeds sounds, so its values must never move: the published
// FNV-1a values, and pieces hashing as the whole.
#include "engine/core/hash.h"

#include <gtest/gtest.h>

namespace {

struct Known {
    const char* text;
    uint32_t h32;
    uint64_t h64;
};

TEST(Fnv1a, GivesThePublishedValues) {
    for (const Known& k : {Known{"", 0x811c9dc5u, 0xcbf29ce484222325ull},
                           Known{"a", 0xe40c292cu, 0xaf63dc4c8601ec8cull},
                           Known{"foobar", 0xbf9cf968u, 0x85944171f73967e8ull}}) {
        EXPECT_EQ(eng::Fnv1a32::Of(k.text), k.h32) << k.text;
        EXPECT_EQ(eng::Fnv1a64::Of(k.text), k.h64) << k.text;
    }
}

TEST(Fnv1a, PiecesHashAsTheWhole) {
    EXPECT_EQ(eng::Fnv1a64().Text("foo").Bytes("bar", 3).value, eng::Fnv1a64::Of("foobar"));
}

}  // namespace
