/*
 * Compares webcompat's number printing and parsing with what std::to_chars and std::from_chars
 * give for the same input, for both float and double. Expected results are thus mostly computed at
 * run time rather than written down; only the short-buffer test states its own.
 */
#include "web/charconv.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

// The web build's stand-in for the floating-point <charconv>, held against this standard
// library's: the play scripts print and read numbers through it.
namespace {

// to_chars writes no terminating zero, so the string is cut at r.ptr. 64 bytes are ample: a long
// double-precision result such as -2.2250738585072014e-308 takes 24.
template <class T>
std::string Theirs(T v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

template <class T>
std::string Ours(T v) {
    char buf[64];
    auto r = webcompat::ShortestChars(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc());
    return std::string(buf, r.ptr);
}

TEST(WebCharconv, PrintsTheShortestFormAsTheStandardDoes) {
    const double inf = std::numeric_limits<double>::infinity();
    // The values sit around the choice of form: 0.001 ties with 1e-03 at five characters and stays
    // fixed, while 0.0001 loses to 1e-04. 1234567890123456789.0 must print its exact stored value,
    // 1234567890123456768.
    for (double v : {0.0,      -0.0,    0.1,  1.0 / 3,     -2.5,
                     100.0,    123.456, 0.3,  1e15,        1e16,
                     1e20,     1e21,    1e22, 123456789.0, 1234567890123456789.0,
                     0.0001,   0.001,   1e-5, 1e-7,        5e-324,
                     DBL_MAX,  DBL_MIN, inf,  -inf,        9007199254740993.0,
                     0.1 + 0.2}) {
        EXPECT_EQ(Ours(v), Theirs(v)) << v;
        // Float has its own shortest text: a third prints as 0.33333334, not 0.3333333333333333.
        const float f = static_cast<float>(v);
        EXPECT_EQ(Ours(f), Theirs(f)) << f;
    }
    EXPECT_EQ(Ours(std::nanf("")), Theirs(std::nanf("")));
}

TEST(WebCharconv, RandomBitPatternsPrintAlike) {
    // The fixed seed repeats the same patterns on each run, and raw bits spread over the whole
    // exponent range.
    std::mt19937_64 rng(20240105);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = rng();
        const double d = std::bit_cast<double>(bits);
        const float f = std::bit_cast<float>(static_cast<uint32_t>(bits));
        if (!std::isnan(d)) {
            ASSERT_EQ(Ours(d), Theirs(d)) << bits;
        }
        if (!std::isnan(f)) {
            ASSERT_EQ(Ours(f), Theirs(f)) << bits;
        }
    }
}

TEST(WebCharconv, ATooSmallBufferIsReported) {
    char buf[3];
    // "1234.5" needs six characters, so three cannot hold it; the end pointer then equals the
    // buffer's end.
    auto r = webcompat::ShortestChars(buf, buf + sizeof buf, 1234.5);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(r.ptr, buf + sizeof buf);
}

template <class T>
void ParsesAlike(const std::string& s) {
    // 7 is a marker that no input below parses to, so a failed parse that writes to the value is
    // noticed.
    T ours = T(7), theirs = T(7);
    auto a = webcompat::ParseChars(s.data(), s.data() + s.size(), ours);
    auto b = std::from_chars(s.data(), s.data() + s.size(), theirs);
    EXPECT_EQ(a.ec, b.ec) << '"' << s << '"';
    if (a.ec == b.ec) {
        EXPECT_EQ(a.ptr - s.data(), b.ptr - s.data()) << '"' << s << '"';
    }
    if (a.ec == std::errc() && !std::isnan(theirs)) {
        EXPECT_EQ(ours, theirs) << '"' << s << '"';
        // -0 equals 0, so only the sign bit tells "-0" from "0".
        EXPECT_EQ(std::signbit(ours), std::signbit(theirs)) << '"' << s << '"';
    }
    if (a.ec != std::errc()) {
        EXPECT_EQ(ours, T(7)) << "a failed parse left the value alone";
    }
}

TEST(WebCharconv, ReadsWhatTheStandardReads) {
    for (const char* s : {"0",        "-0",           "1.5",    "-2.25",  ".5",    "-.5",
                          "1e3",      "1E-3",         "1.5abc", "12 34",  "inf",   "-inf",
                          "infinity", "nan",          "1e400",  "-1e400", "",      "-",
                          ".",        "+1",           " 1",     "e5",     "0x10",  "-0x1p3",
                          "abc",      "3.4028235e38", "1e39",   "0.1",    "1e-10", "1e-310",
                          "1e-400",   "1e-45"}) {
        ParsesAlike<double>(s);
        // The same text can differ by type: 1e39 fits a double but is out of range for a float.
        ParsesAlike<float>(s);
    }
}

}  // namespace
