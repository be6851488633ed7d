#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/platform/temp_dir.h"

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

// Geometry no navigation mesh can be built from within the engine's limits is the checker's
// to find: the game would otherwise meet it at load, on the player's device.
TEST(Check, ReportsGeometryPastTheNavigationLimits) {
    TempDir root;
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::copy_file(
        std::string(KARANLIK_SOURCE_DIR) + "/tests/fixtures/scenes/sounds.json",
        root / "sounds.json");
    const auto scene = [&](const std::string& name, const std::string& objects) {
        std::ofstream(root / "scenes" / (name + ".json")) << R"({"objects": )" << objects << "}";
    };
    scene("speck", R"([{"name": "Speck", "collider": {"type": "box", "size": [0, 0, 0]}}])");
    scene("far", R"([{"name": "Floor", "position": [0, 0, 1e9],
                       "collider": {"type": "box", "size": [10, 1, 10]}}])");
    const auto run =
        test_support::RunKaranlik("--content '" + root.path().string() + "' check 2>/dev/null");
    EXPECT_EQ(run.code, 1);
    const std::string scenes = root.path().generic_string() + "/scenes/";
    EXPECT_EQ(run.out, scenes +
                           "far.json: navigation: solid geometry reaches 1e+09 m from the "
                           "origin; at most 1e+05 m is supported\n" +
                           scenes +
                           "speck.json: navigation: the solid geometry is narrower than one "
                           "navigation cell (0.25 m)\n"
                           "2 problem(s) in 2 file(s) checked\n");
}

}  // namespace
