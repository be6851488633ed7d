// The windowed game from the menu into the maze, clicked through SDL like a player: a click
// opens the levels page, level 1 loads and its HUD counts "0/7".
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/setup.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "render_fixture.h"

namespace render {
namespace {

const std::filesystem::path kScenes =
    std::filesystem::path(KARANLIK_SOURCE_DIR) / "content" / "scenes";

// The first shown, interactable button bound to `handler`.
eng::Button* ButtonFor(const eng::Scene& scene, const std::string& handler) {
    for (eng::Button* b : scene.FindComponents<eng::Button>(false))
        for (const eng::Binding& bind : b->onClick)
            if (b->interactable && bind.text.ends_with("." + handler)) return b;
    return nullptr;
}

eng::Text* TextShowing(const eng::Scene& scene, const std::string& text) {
    for (eng::Text* t : scene.FindComponents<eng::Text>(false))
        if (t->text == text) return t;
    return nullptr;
}

class GameFlow : public WindowFixture {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kScenes / "menu.json"))
            GTEST_SKIP() << "content/scenes/menu.json does not exist";
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        data_ = std::filesystem::temp_directory_path() /
                ("karanlik_flow_" + std::to_string(::getpid()));
        eng::Prefs::OpenInMemory();  // the last test's store is closed before its files go
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
        eng::Prefs::OpenIn(data_);
        eng::Prefs::SetInt("ilkgiriss", 10);  // past the first-launch language panel
        app_.reset();  // one App at a time: the fixture's goes before the game's
        app_ = karanlik::MakeGameApp();
    }
    void TearDown() override {
        WindowFixture::TearDown();
        eng::Prefs::OpenInMemory();
        if (!data_.empty()) std::filesystem::remove_all(data_);
    }

    // Presses and releases the left mouse button over `b`, through SDL like a player.
    void ClickOn(const eng::Button& b) {
        const eng::Rect r = b.object().GetComponent<eng::RectTransform>()->CanvasRect();
        ClickAt(r.center());
    }
    std::filesystem::path data_;

    // The menu drawn, then a click on the button that opens the levels page; the level 1
    // button that page shows.
    eng::Button* OpenLevelsPage(RgbaImage& menu) {
        EXPECT_TRUE(app_->LoadNow("menu"));
        menu = Step(20);
        EXPECT_FALSE(menu.IsOneColour());
        EXPECT_FALSE(front_->input().captured()) << "the menu needs the mouse free";
        eng::Button* levels = ButtonFor(*app_->scene(), "levellerekran");
        EXPECT_NE(levels, nullptr) << "no shown button calls menu.levellerekran";
        EXPECT_EQ(ButtonFor(*app_->scene(), "level1"), nullptr) << "the levels page is open";
        if (!levels) return nullptr;
        ClickOn(*levels);
        return ButtonFor(*app_->scene(), "level1");
    }
};

TEST_F(GameFlow, AClickOnTheMenuOpensTheLevelsPage) {
    RgbaImage menu;
    EXPECT_NE(OpenLevelsPage(menu), nullptr) << "the click did not open the levels page";
}

TEST_F(GameFlow, AClickReachesTheLevelsPageAndLevelOneShowsItsKeyCount) {
    if (!std::filesystem::exists(kScenes / "labirent.json"))
        GTEST_SKIP() << "content/scenes/labirent.json does not exist yet";
    RgbaImage menu;
    eng::Button* play = OpenLevelsPage(menu);
    ASSERT_NE(play, nullptr) << "the click did not open the levels page";

    ClickOn(*play);
    for (int i = 0; i < 300 && app_->scene()->name() != "labirent"; ++i) Step(1);
    ASSERT_EQ(app_->scene()->name(), "labirent");
    const RgbaImage maze = Step(30);
    EXPECT_FALSE(maze.IsOneColour());
    // A dark maze, but the flashlight shows what lies ahead.
    EXPECT_LT(Brightness(maze, 0, 0, maze.width, maze.height), 60.0);
    EXPECT_GT(Brightness(maze, 540, 300, 740, 600), 12.0) << "the beam ahead is too dark";
    eng::Text* keys = TextShowing(*app_->scene(), "0/7");
    ASSERT_NE(keys, nullptr) << "the maze's HUD shows no \"0/7\"";

    // The HUD's counter region looks different from the same region of the menu.
    const eng::Rect r = keys->object().GetComponent<eng::RectTransform>()->CanvasRect();
    const float s = eng::CanvasSpace::Scale();
    const int x0 = std::max(0, static_cast<int>(r.x * s)),
              y0 = std::max(0, static_cast<int>(r.y * s));
    const int x1 = std::min(maze.width, static_cast<int>((r.x + r.w) * s));
    const int y1 = std::min(maze.height, static_cast<int>((r.y + r.h) * s));
    ASSERT_LT(x0, x1);
    ASSERT_LT(y0, y1);
    size_t differing = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const size_t i = (static_cast<size_t>(y) * maze.width + x) * 4;
            differing += menu.pixels[i] != maze.pixels[i] ||
                         menu.pixels[i + 1] != maze.pixels[i + 1] ||
                         menu.pixels[i + 2] != maze.pixels[i + 2];
        }
    EXPECT_GT(differing, 20u);
    std::string error;
    const auto dir = std::filesystem::temp_directory_path();
    PngFile::Write((dir / "karanlik_flow_menu.png").string(), menu, error);
    PngFile::Write((dir / "karanlik_flow_maze.png").string(), maze, error);
}

}  // namespace
}  // namespace render
