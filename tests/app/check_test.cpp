#include <gtest/gtest.h>

#include <string>

#include "tests/test_support.h"

namespace {

// A fixture scene names clips its clip table knows and clips it does not: in a component,
// in a prefab it places, and as its music. Each unknown one is a problem, where it is written.
TEST(Check, ReportsEveryClipTheClipTableHasNoRowFor) {
    const std::string fix = std::string(KARANLIK_SOURCE_DIR) + "/tests/fixtures/scenes";
    const auto run =
        test_support::RunKaranlik("--content '" + fix + "' check unknown_clips 2>/dev/null");
    ASSERT_NE(run.code, -1) << "the checker did not run or did not exit";
    EXPECT_EQ(run.code, 1);
    const std::string table = fix + "/sounds.json";
    EXPECT_EQ(
        run.out,
        fix +
            "/scenes/unknown_clips.json: /Whisper: AudioSource.clip: clip \"whisper\" has no row "
            "in " +
            table + "\n" + fix +
            "/prefabs/radio.json: /Radio: AudioSource.clip: clip \"static_hiss\" has no row in " +
            table + "\n" + fix +
            "/scenes/unknown_clips.json: settings.music: clip \"far_thunder\" has no row in " +
            table + "\n3 problem(s) in 1 file(s) checked\n");
}

}  // namespace
