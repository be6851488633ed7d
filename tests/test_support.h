#pragma once
// Small helpers several test programs share.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/platform/clock.h"

namespace test_support {

/// Test names from the cases' descriptions ("press and release over it" ->
/// press_and_release_over_it): the case type needs a `const char* what`.
template <class P>
std::string CaseName(const ::testing::TestParamInfo<P>& info) {
    std::string out;
    for (const char* c = info.param.what; *c; ++c)
        out += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return out;
}

/// A local date and time known to be valid.
inline eng::DateTime At(int y, int mo, int d, int h, int mi, int s) {
    return *eng::DateTime::From(y, mo, d, h, mi, s);
}

}  // namespace test_support
