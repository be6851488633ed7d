/*
 * Draws small scenes in a real window and judges them by captured pixels and by the renderer's
 * counters, then runs the game as a subprocess and judges its exit status and the files it leaves.
 * A fixture test registers a scene if it needs its own, loads it, runs some frames and only then
 * reads the counters, which describe what was just drawn. Changes made to scene objects between
 * runs show in the following frames. The subprocess tests do not use the fixture, so they check
 * for a display themselves.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/anim/animator.h"
#include "engine/anim/figure_pose.h"
#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/scene/visual.h"
#include "render/gl_program.h"
#include "render_fixture.h"

namespace render {
namespace {

// The game as a subprocess, writing its save store and log to a scratch directory, with
// SDL's silent audio driver; its output goes to GameOutput() for failure messages. The leak
// check stays off there: its thread stopper can crash at exit against the GL driver's worker
// threads, and the in-process tests check the same code for leaks.
std::filesystem::path Scratch(const std::string& what) {
    // The process id keeps test processes that run at the same time out of each other's files.
    // Runs from one process share the data directory and overwrite the output file, so
    // GameOutput() shows only the latest run.
    return std::filesystem::temp_directory_path() /
           ("karanlik_render_" + what + "_" + std::to_string(::getpid()));
}
std::string Game(const std::string& args) {
    return "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 " + std::string(KARANLIK_BINARY) +
           " --data-dir " + Scratch("data").string() + " " + args + " > " +
           Scratch("out").string() + " 2>&1";
}
std::string GameOutput() {
    std::ifstream in(Scratch("out"));
    return std::string(std::istreambuf_iterator<char>(in), {});
}

using SceneRendering = WindowFixture;

TEST_F(SceneRendering, AShaderThatFailsSaysWhichStageAndWhatTheDriverSaid) {
    const char* const vertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    const char* const fragment = "#version 330 core\nout vec4 o;\nvoid main() { o = vec4(1.0); }\n";
    const char* const broken = "#version 330 core\nvoid main() { nonsense; }\n";
    // Compiles alone, but a program needs a main in each stage.
    const char* const unlinked =
        "#version 330 core\nout vec4 o;\nvoid helper() { o = vec4(1.0); }\n";
    struct Case {
        const char *vertexSource, *fragmentSource, *prefix;
    };
    for (const Case& c :
         {Case{broken, fragment, "vertex shader: "}, Case{vertex, broken, "fragment shader: "},
          Case{vertex, unlinked, "link: "}}) {
        GlProgram program;
        std::string error;
        EXPECT_FALSE(program.Build(c.vertexSource, c.fragmentSource, error)) << c.prefix;
        // rfind from position 0 can match only at the start, so this tests the prefix. The size
        // check after it makes sure that a message follows.
        EXPECT_EQ(error.rfind(c.prefix, 0), 0u) << error;
        EXPECT_GT(error.size(), std::string(c.prefix).size()) << error;
    }
    // The two valid sources must build together; otherwise the failures above could come from them
    // and not from their broken partners.
    GlProgram good;
    std::string error;
    EXPECT_TRUE(good.Build(vertex, fragment, error)) << error;
}

TEST_F(SceneRendering, TheRoomIsDarkAndTheFlashlightLightsTheFloorAhead) {
    ASSERT_TRUE(app_->LoadNow("room"));
    const RgbaImage img = Run(3);
    ASSERT_EQ(img.width, 1280);
    EXPECT_FALSE(img.IsOneColour());
    EXPECT_LT(Brightness(img, 0, 0, 1280, 720), 60.0) << "the room should read as dark";
    EXPECT_TRUE(front_->scene().stats().flashlight);
    // The beam falls on the floor ahead; the ceiling above stays dark.
    const double beam = Brightness(img, 540, 460, 740, 600);
    const double ceiling = Brightness(img, 540, 120, 740, 220);
    EXPECT_GT(beam, ceiling + 5.0);
}

TEST_F(SceneRendering, HidingTheFlashlightObjectPutsItsConeOut) {
    ASSERT_TRUE(app_->LoadNow("room"));
    // The lit value comes from the same scene just before, so the limit is relative and does not
    // depend on the floor's exact brightness.
    const double lit = Brightness(Run(2), 540, 460, 740, 600);
    app_->scene()->Find("/Player/Camera/Flashlight")->SetActive(false);
    const RgbaImage dark = Run(2);
    EXPECT_FALSE(front_->scene().stats().flashlight);
    EXPECT_LT(Brightness(dark, 540, 460, 740, 600), lit * 0.7);
}

TEST_F(SceneRendering, DrawDistanceFollowsTheQualityLevel) {
    app_->RegisterScene("far", [](eng::Scene& s) {
        s.CreateObject("Eye").AddComponent<eng::Camera>();
        auto& far = s.CreateObject("Far");
        // 50 m straight ahead of a camera at the origin: beyond the draw distance of level 0 and
        // within that of level 3. The box is self-lit, so it needs no light to show.
        far.transform.localPosition = {0, 0, 50};
        auto& v = far.AddComponent<eng::Visual>();
        v.emissive = true;
        v.color = {1, 1, 1, 1};
        v.size = {8, 8, 1};
    });
    ASSERT_TRUE(app_->LoadNow("far"));
    Run(1, 0);
    EXPECT_EQ(front_->scene().stats().drawn, 0);
    EXPECT_EQ(front_->scene().stats().culled, 1);
    Run(1, 3);
    EXPECT_EQ(front_->scene().stats().drawn, 1);
}

TEST_F(SceneRendering, NoCameraOrNoSceneDrawsTheBackgroundOnly) {
    Run(1);  // no scene loaded
    app_->RegisterScene("blind",
                        [](eng::Scene& s) { s.CreateObject("Box").AddComponent<eng::Visual>(); });
    ASSERT_TRUE(app_->LoadNow("blind"));
    EXPECT_TRUE(Run(1).IsOneColour());
}

TEST_F(SceneRendering, LowQualityStillFillsTheWholeWindow) {
    ASSERT_TRUE(app_->LoadNow("room"));
    // Level 0 draws at less than full size: its scale is below level 1's, which is at most level
    // 2's 1.0. The captured image must still be as wide as the window.
    const RgbaImage img = Run(2, 0);
    EXPECT_EQ(img.width, 1280);
    // The scaled-down frame is stretched over the window, so the lit middle is still there.
    EXPECT_GT(Brightness(img, 540, 460, 740, 600), Brightness(img, 540, 120, 740, 220) + 5.0);
}

TEST_F(SceneRendering, AGlitchOverlayTearsThePictureWhileShownAtEveryQuality) {
    ASSERT_TRUE(app_->LoadNow("room"));
    const RgbaImage calm = Run(2, 0);
    EXPECT_EQ(front_->scene().stats().staticAmount, 0.0f);
    auto& glitch = app_->scene()->CreateObject("Glitch");
    glitch.AddComponent<eng::GlitchOverlay>().strength = 0.8f;
    const RgbaImage torn = Run(2, 0);
    EXPECT_FLOAT_EQ(front_->scene().stats().staticAmount, 0.8f);
    size_t changed = 0;
    // Compares the red byte of each pixel. At 1280 by 720 there are 921600 pixels, so more than
    // 92160 must change.
    for (size_t i = 0; i < torn.pixels.size(); i += 4) changed += torn.pixels[i] != calm.pixels[i];
    EXPECT_GT(changed, torn.pixels.size() / 4 / 10) << "a tenth of the picture at least";
    glitch.SetActive(false);
    Run(1, 0);
    EXPECT_EQ(front_->scene().stats().staticAmount, 0.0f);
}

// A lone self-lit figure 2.5 m ahead, its head level with the eye, in the dark.
void FigureAhead(eng::Scene& s) {
    s.CreateObject("Eye").AddComponent<eng::Camera>();
    auto& figure = s.CreateObject("Figure");
    // The figure is 2 high and stands 2 below the camera, so its head ends at height 0, level with
    // the eye.
    figure.transform.localPosition = {0, -2, 2.5f};
    figure.transform.localRotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    auto& v = figure.AddComponent<eng::Visual>();
    v.kind = eng::Visual::Kind::Figure;
    v.style = "stranger";  // the plain humanoid, in the visual's white
    v.size = {1, 2, 1};
    v.emissive = true;
    v.color = {1, 1, 1, 1};
    // An animator alone tells the renderer nothing: only what the game publishes counts.
    figure.AddComponent<eng::Animator>();
}

TEST_F(SceneRendering, StaticThickensOnlyAsAFigureTheGameSaysHuntsComesNear) {
    app_->RegisterScene("hunt", FigureAhead);
    ASSERT_TRUE(app_->LoadNow("hunt"));
    Run(2);
    EXPECT_EQ(front_->scene().stats().staticAmount, 0.0f);
    eng::FigurePose::Of(*app_->scene()->Find("/Figure")).hunter = true;
    // From the eye to the figure's position is sqrt(2 * 2 + 2.5 * 2.5), about 3.2 m. An even fall
    // from 0.6 at 3 m to 0 at 16 m would give 0.6 * 12.8 / 13 there, about 0.59.
    Run(1);
    // About 3 m away: near the strongest the static gets (0.6 at 3 m and closer).
    EXPECT_GT(front_->scene().stats().staticAmount, 0.55f);
    EXPECT_LE(front_->scene().stats().staticAmount, 0.6f);
    app_->scene()->Find("/Figure")->transform.localPosition = {0, -2, 40};
    Run(1);
    EXPECT_EQ(front_->scene().stats().staticAmount, 0.0f) << "beyond 16 m, no static";
}

// Bright pixels above the eye's level, where only raised arms reach.
size_t AboveTheHead(const RgbaImage& img) {
    size_t n = 0;
    // The eye's level is row 360; stopping at 340 leaves 20 rows of margin for the head. Only the
    // green byte is tested for brightness.
    for (int y = 0; y < 340; ++y)
        for (int x = 0; x < img.width; ++x)
            n += img.pixels[(static_cast<size_t>(y) * img.width + x) * 4 + 1] > 40;
    return n;
}

TEST_F(SceneRendering, AFigureTakesThePoseTheGamePublishes) {
    app_->RegisterScene("pose", FigureAhead);
    ASSERT_TRUE(app_->LoadNow("pose"));
    // The reference is written to between frames, so the figure must stay alive and the scene must
    // not be reloaded while it is in use.
    eng::FigurePose& pose = eng::FigurePose::Of(*app_->scene()->Find("/Figure"));
    pose.posed = true;
    // 40 frames are two thirds of a second, which gives the arms time to move before the pixels
    // are counted.
    const size_t standing = AboveTheHead(Run(40));
    pose.screaming = true;
    const size_t screaming = AboveTheHead(Run(40));
    EXPECT_GT(screaming, standing + 500) << "a scream raises the arms above the head";
    pose.screaming = false;
    EXPECT_LT(AboveTheHead(Run(60)), screaming) << "and they come down again";
}

TEST(Screenshot, TheGameWritesAPngAndExits) {
    if (!WindowAvailable()) GTEST_SKIP() << "no display (run under scripts/with-xvfb.sh)";
    const auto out = std::filesystem::temp_directory_path() /
                     ("karanlik_shot_" + std::to_string(::getpid()) + ".png");
    const std::string cmd = Game("--window --screenshot " + out.string() + " --frames 4");
    ASSERT_EQ(std::system(cmd.c_str()), 0) << GameOutput();
    RgbaImage img;
    std::string error;
    ASSERT_TRUE(PngFile::Read(out.string(), img, error)) << error;
    EXPECT_EQ(img.width, 1280);
    EXPECT_FALSE(img.IsOneColour());
    std::filesystem::remove(out);
}

TEST(Screenshot, AnUnwritableFileFailsTheRun) {
    if (!WindowAvailable()) GTEST_SKIP() << "no display (run under scripts/with-xvfb.sh)";
    const std::string cmd = Game("--window --screenshot /nonexistent-dir/x.png --frames 1");
    EXPECT_NE(std::system(cmd.c_str()), 0);
}

TEST(Screenshot, APlayScriptRunsInTheWindowAndItsVerdictIsTheExitStatus) {
    if (!WindowAvailable()) GTEST_SKIP() << "no display (run under scripts/with-xvfb.sh)";
    const auto dir = std::filesystem::temp_directory_path();
    const std::pair<const char*, bool> cases[] = {
        {"expect scene menu\nwait 0.2\nexpect scene menu\n", true},
        {"expect scene elsewhere\n", false}};
    for (auto [text, passes] : cases) {
        // The stream that writes the script is a temporary, so the file is complete and closed
        // before the game starts and reads it.
        const auto script = dir / ("karanlik_window_" + std::to_string(::getpid()) + ".play");
        { std::ofstream(script) << text; }
        const auto shot = dir / ("karanlik_window_" + std::to_string(::getpid()) + ".png");
        const int rc = std::system(Game("--window --script " + script.string() + " --screenshot " +
                                        shot.string() + " --frames 1")
                                       .c_str());
        EXPECT_EQ(rc == 0, passes) << text << GameOutput();
        EXPECT_TRUE(std::filesystem::exists(shot)) << "the screenshot follows the script";
        // Removing the picture matters to the next round too, where a leftover file would satisfy
        // the exists check.
        std::filesystem::remove(script);
        std::filesystem::remove(shot);
    }
}

}  // namespace
}  // namespace render
