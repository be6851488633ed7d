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

// Floors stacked over each other multiply the spans Recast must number in 24 bits: past the
// span limit, the checker and the game refuse the scene for the same reason, naming the
// object that takes it past; within it, the checker passes it.
TEST(Check, StackedFloorsPastTheSpanLimitAreRefusedByTheCheckerAndTheGameAlike) {
    TempDir root;
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::copy_file(
        std::string(KARANLIK_SOURCE_DIR) + "/tests/fixtures/scenes/sounds.json",
        root / "sounds.json");
    // 480 m floors 2.5 m apart: 1920 × 1920 cells of 0.25 m each, 3.7 M spans a floor.
    const auto scene = [&](const std::string& name, int floors) {
        std::ofstream out(root / "scenes" / (name + ".json"));
        out << R"({"objects": [)";
        for (int i = 1; i <= floors; ++i)
            out << (i > 1 ? "," : "") << R"({"name": "Floor)" << i << R"(", "position": [0, )"
                << 2.5 * (i - 1)
                << R"(, 0], "collider": {"type": "box", "size": [480, 0.2, 480]}})";
        out << "]}";
    };
    scene("two", 2);
    scene("five", 5);
    const std::string content = "--content '" + root.path().string() + "' ";
    const auto checked = test_support::RunKaranlik(content + "check 2>/dev/null");
    EXPECT_EQ(checked.code, 1);
    const std::string file = root.path().generic_string() + "/scenes/five.json: navigation: ";
    const size_t at = checked.out.find(file);
    ASSERT_NE(at, std::string::npos) << checked.out;
    const std::string why =
        checked.out.substr(at + file.size(), checked.out.find('\n', at) - at - file.size());
    EXPECT_EQ(why.rfind("object /Floor3 takes the navigation height field past 8388608 spans", 0),
              0u)
        << why;
    EXPECT_EQ(checked.out.find("two.json"), std::string::npos) << checked.out;
    EXPECT_NE(checked.out.find("1 problem(s) in 2 file(s) checked"), std::string::npos);

    std::ofstream(root / "five.play") << "scene five\nframes 3\n";
    const auto played = test_support::RunKaranlik(content + "run --log '" +
                                                  (root / "five.play").string() + "' 2>&1");
    EXPECT_EQ(played.code, 0) << played.out;
    EXPECT_NE(played.out.find("scene \"five\" gets no navigation mesh: " + why), std::string::npos)
        << played.out;
}

}  // namespace
