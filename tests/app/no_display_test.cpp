// Asked for a window where no display answers, the game says so and stops, rather than
// playing on in a window nobody can see; not asked, it plays headless and says why.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "tests/engine/platform/temp_dir.h"
#include "tests/test_support.h"

namespace {

struct NoDisplay {
    const char* what;
    const char* environment;
};

class WindowWithoutDisplay : public ::testing::TestWithParam<NoDisplay> {};

/// The exit status and stderr of the game run with `environment` and `args`.
std::pair<int, std::string> RunWith(const std::string& environment, const std::string& args) {
    TempDir data;
    const std::string cmd = "env -u WAYLAND_DISPLAY " + environment + " timeout 60 '" +
                            KARANLIK_BINARY + "' " + args + " --data-dir '" + data.path().string() +
                            "' 2>&1 >/dev/null";
    const auto run = test_support::RunCommand(cmd);
    return {run.code, run.out};
}

TEST_P(WindowWithoutDisplay, ExitsWithOneLineSayingSo) {
    const auto [code, said] = RunWith(GetParam().environment, "--window");
    EXPECT_EQ(code, 1) << said;
    EXPECT_NE(said.find("no display to open a window on"), std::string::npos) << said;
}

TEST(NoWindowAsked, ADisplayWithNoServerPlaysHeadlessWithAWarning) {
    const auto [code, said] = RunWith("DISPLAY=:97", "");
    EXPECT_EQ(code, 0) << said;
    EXPECT_NE(said.find("no display answers; playing headless"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowWithoutDisplay,
                         ::testing::Values(NoDisplay{"no_DISPLAY", "-u DISPLAY"},
                                           NoDisplay{"a_DISPLAY_with_no_server", "DISPLAY=:97"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
