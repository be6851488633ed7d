// Asked for a window where no display answers, the game says so and stops, rather than
// playing on in a window nobody can see.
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

TEST_P(WindowWithoutDisplay, ExitsWithOneLineSayingSo) {
    TempDir data;
    const std::string cmd = std::string("env -u WAYLAND_DISPLAY ") + GetParam().environment +
                            " timeout 20 '" + KARANLIK_BINARY + "' --window --data-dir '" +
                            data.path().string() + "' 2>&1 >/dev/null";
    const auto run = test_support::RunCommand(cmd);
    ASSERT_NE(run.status, -1);
    const std::string& said = run.out;
    const int status = run.status;
    EXPECT_TRUE(WIFEXITED(status)) << said;
    EXPECT_EQ(WEXITSTATUS(status), 1) << said;
    EXPECT_NE(said.find("no display to open a window on"), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowWithoutDisplay,
                         ::testing::Values(NoDisplay{"no_DISPLAY", "-u DISPLAY"},
                                           NoDisplay{"a_DISPLAY_with_no_server", "DISPLAY=:97"}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
