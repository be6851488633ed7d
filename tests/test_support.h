#pragma once
// Small helpers several test programs share.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstdio>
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

/// What a shell command printed on stdout, and its exit code (-1 when it did not exit by
/// itself); `status` is the wait status, -1 when the command could not be started.
struct BinaryRun {
    int code;
    std::string out;
    int status = -1;
};

/// Runs `command` through the shell and reads all it prints on stdout.
inline BinaryRun RunCommand(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string out;
    std::array<char, 256> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
    const int status = pclose(pipe);
    return {status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, status};
}

/// Runs the karanlik binary with `args`, the rest of a shell command the test writes itself:
/// its quoting, and what becomes of stderr, are the caller's.
inline BinaryRun RunKaranlik(const std::string& args) {
    return RunCommand(std::string("'") + KARANLIK_BINARY + "' " + args);
}

}  // namespace test_support
