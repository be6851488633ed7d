// `karanlik map`: the maze drawn from above into a PNG of the size asked for, with its layout
// in it (not one colour); without a display, a clear refusal and status 1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "render/png_file.h"
#include "render/run_window.h"
#include "tests/test_support.h"

namespace {
namespace fs = std::filesystem;

TEST(LevelMap, DrawsTheMazeFromAboveAtTheSizeAsked) {
    if (!render::WindowAvailable()) GTEST_SKIP() << "no display (run under scripts/with-xvfb.sh)";
    const fs::path file = fs::temp_directory_path() / "karanlik-map-test.png";
    fs::remove(file);
    const auto run =
        test_support::RunKaranlik("map labirent '" + file.string() + "' --size 256 2>&1");
    ASSERT_EQ(run.code, 0) << run.out;
    render::RgbaImage image;
    std::string error;
    ASSERT_TRUE(render::PngFile::Read(file.string(), image, error)) << error;
    // The maze is square: 256 both ways.
    EXPECT_EQ(image.width, 256);
    EXPECT_EQ(image.height, 256);
    EXPECT_FALSE(image.IsOneColour());
    // Lit, not the darkness of play: the middle quarter is bright on average.
    double sum = 0;
    int n = 0;
    for (int y = 96; y < 160; ++y)
        for (int x = 96; x < 160; ++x, ++n)
            for (int c = 0; c < 3; ++c)
                sum += image.pixels[(static_cast<size_t>(y) * 256 + static_cast<size_t>(x)) * 4 +
                                    static_cast<size_t>(c)];
    EXPECT_GT(sum / (n * 3), 60.0) << "the middle of the map is dark";
    fs::remove(file);
}

TEST(LevelMap, RefusesWithoutADisplay) {
    // The child inherits a world without a display; ours gets it back.
    std::map<std::string, std::string> saved;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(name)) saved[name] = v;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
    const auto run = test_support::RunKaranlik("map labirent /tmp/karanlik-map-none.png 2>&1");
    for (const auto& [name, value] : saved) setenv(name.c_str(), value.c_str(), 1);
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find("karanlik map: no display"), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists("/tmp/karanlik-map-none.png"));
}

TEST(LevelMap, NamesASceneThatDoesNotExist) {
    if (!render::WindowAvailable()) GTEST_SKIP() << "no display (run under scripts/with-xvfb.sh)";
    const auto run = test_support::RunKaranlik("map nosuchlevel /tmp/karanlik-map-none.png 2>&1");
    EXPECT_EQ(run.code, 1) << run.out;
    EXPECT_NE(run.out.find("no such scene \"nosuchlevel\""), std::string::npos) << run.out;
}

}  // namespace
