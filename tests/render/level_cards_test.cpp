/*
 * Small level files are written into a temporary content folder, drawn as square cards, and the
 * pixels, the cache on disk and the picture cache of the UI are checked. `LevelCards::Render`
 * draws a scene and keeps the result, `ReadCached` gives it back while the scene file is
 * unchanged, and `PictureCache` asks for a card by a name such as "level_asked" and gets it on a
 * later frame. The tests need a window, so they are skipped where none can be opened.
 */
#include "render/level_cards.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/setup.h"
#include "engine/platform/content_root.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/prefs.h"
#include "render/picture_cache.h"
#include "render_fixture.h"

namespace karanlik {
namespace {

namespace fs = std::filesystem;

// A level whose camera looks at nothing: a pale wall stands behind it, lit by nothing but the
// flashlight, which is off. Its CardView turns the view round to the wall.
constexpr const char* kLevel = R"({"format": 1,
  "settings": {"ambient": "#000000", "fogDensity": 0.01, "background": "#000000"},
  "objects": [
    {"name": "Player", "position": [0, 0, 0], "children": [
      {"name": "Camera", "position": [0, 1.6, 0], "components": [{"type": "Camera"}], "children": [
        {"name": "Flashlight", "active": false, "visual": {"type": "light", "style": "flashlight",
         "color": "#ffffff", "range": 16, "intensity": 1.5, "charge": "FenerSc.CurrentFener",
         "chargeFull": 180}}]}]},
    {"name": "Wall", "position": [0, 1.5, -3],
     "visual": {"type": "box", "color": "#e0e0e0", "size": [8, 4, 0.2]}}%s
  ]})";
// Starts with a comma because it is put right after the wall in the `objects` array. Half a turn
// about the vertical axis, at the camera's height of 1.6, faces the wall at z = -3.
constexpr const char* kCardView =
    R"(, {"name": "CardView", "position": [0, 1.6, 0], "rotation": [0, 180, 0]})";

// Points the content root and the data folder at a folder of its own, so the tests neither see the
// game's levels nor leave cards among a player's data.
class LevelCardsTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip in the base `SetUp` returns from that function only, so it has to be asked for
        // here before going on without a window.
        if (IsSkipped()) return;
        app_ = MakeGameApp();  // the game's components and stanzas, as a level file needs
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        root_ = fs::temp_directory_path() / ("karanlik_cards_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "content" / "scenes");
        eng::SetContentRoot(root_ / "content");
        ASSERT_TRUE(eng::DataDir::Use(root_ / "data", false));
    }
    // Also runs after a skipped `SetUp`, when `root_` is still empty; hence the check before
    // deleting.
    void TearDown() override {
        eng::SetContentRoot({});
        eng::Prefs::OpenInMemory();
        if (!root_.empty()) fs::remove_all(root_);
        WindowFixture::TearDown();
    }
    // `kLevel` is the format string: its one `%s` takes the card view or nothing, and a literal
    // percent sign added to it would have to be doubled. Text beyond 2047 characters would be cut
    // off.
    void WriteLevel(const std::string& name, bool cardView) {
        char text[2048];
        std::snprintf(text, sizeof text, kLevel, cardView ? kCardView : "");
        std::ofstream(root_ / "content" / "scenes" / (name + ".json")) << text;
    }
    // Averages the middle half each way, so a card 100 wide is read from 25 up to 75 and its
    // borders do not count.
    static double Middle(const RgbaImage& card) {
        const int s = card.width;
        return Brightness(card, s / 4, s / 4, 3 * s / 4, 3 * s / 4);
    }

    fs::path root_;
};

// The level file has the flashlight inactive and no other light, so a bright wall shows that
// drawing a card both switches it on and uses the card view.
TEST_F(LevelCardsTest, TheCardLooksFromItsCardViewWithTheFlashlightOn) {
    WriteLevel("turned", true);
    WriteLevel("ahead", false);
    const RgbaImage turned = LevelCards::Render("turned", front_->scene());
    const RgbaImage ahead = LevelCards::Render("ahead", front_->scene());
    ASSERT_EQ(turned.width, LevelCards::kSize);
    ASSERT_EQ(turned.height, LevelCards::kSize);
    ASSERT_EQ(ahead.width, LevelCards::kSize);
    EXPECT_GT(Middle(turned), 40.0) << "the wall behind, by the flashlight";
    EXPECT_LT(Middle(ahead), 10.0) << "the camera as placed sees only the dark";
    EXPECT_TRUE(LevelCards::Render("missing", front_->scene()).pixels.empty());
}

TEST_F(LevelCardsTest, ACardIsKeptUntilItsSceneFileChanges) {
    WriteLevel("kept", true);
    RgbaImage cached;
    EXPECT_FALSE(LevelCards::ReadCached("kept", cached)) << "nothing kept yet";
    const RgbaImage drawn = LevelCards::Render("kept", front_->scene());
    const fs::path first = LevelCards::CachePath("kept");
    // `rfind` from position 0 matches at the start only: the path must begin with the cards
    // folder.
    ASSERT_TRUE(first.string().rfind((root_ / "data" / "cards").string(), 0) == 0) << first;
    ASSERT_TRUE(LevelCards::ReadCached("kept", cached));
    EXPECT_EQ(cached.pixels, drawn.pixels);

    // The added comment changes the file but not the scene, and the level still loads with it.
    std::ofstream(root_ / "content" / "scenes" / "kept.json", std::ios::app) << "\n// moved\n";
    EXPECT_NE(LevelCards::CachePath("kept"), first);
    EXPECT_FALSE(LevelCards::ReadCached("kept", cached)) << "an edited level is drawn again";
    LevelCards::Render("kept", front_->scene());
    EXPECT_TRUE(LevelCards::ReadCached("kept", cached));
    EXPECT_FALSE(fs::exists(first)) << "the older card is dropped";
}

TEST_F(LevelCardsTest, AnImageAsksForItsCardAndTheNextFrameDrawsIt) {
    WriteLevel("asked", true);
    PictureCache& pictures = front_->ui().pictures();
    const GlTexture* standIn = pictures.Get("level_asked");
    ASSERT_NE(standIn, nullptr) << "a dark stand-in while the card waits";
    EXPECT_EQ(standIn->width(), 1);
    EXPECT_EQ(pictures.NextPending(), "level_asked");
    front_->Draw(nullptr, 2);
    EXPECT_EQ(pictures.NextPending(), "");
    const GlTexture* card = pictures.Get("level_asked");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->width(), LevelCards::kSize);
    EXPECT_EQ(pictures.Get("level_nosuchlevel")->width(), 1);
    front_->Draw(nullptr, 2);
    EXPECT_EQ(pictures.Get("level_nosuchlevel"), nullptr) << "a level that cannot be drawn";
}

}  // namespace
}  // namespace karanlik
