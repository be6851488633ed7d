// --language is the first-launch panel's choice made on the command line: the language is
// kept and the panel does not ask again.
#include <gtest/gtest.h>

#include "tests/engine/platform/temp_dir.h"
#include "tests/test_support.h"

namespace {

TEST(LanguageOption, KeepsTheLanguageAndClosesTheFirstLaunchPanel) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under scripts/with-xvfb.sh)";
    TempDir data;
    const std::string store = " --data-dir '" + data.path().string() + "'";
    const auto played =
        test_support::RunKaranlik("--window --frames 2 --language tr" + store + " >/dev/null 2>&1");
    ASSERT_EQ(played.code, 0);
    EXPECT_EQ(test_support::RunKaranlik("prefs get hangidil" + store).out, "1\n");
    EXPECT_EQ(test_support::RunKaranlik("prefs get ilkgiriss" + store).out, "10\n");
}

}  // namespace
