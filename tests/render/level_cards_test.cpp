/*
 * Draws level cards from small level files in a temporary content folder and checks the picture,
 * the copy kept in the data folder and the way a PictureCache asks for a card. The fixture points
 * the content root and the data folder at its own directory before a test writes a level, since
 * both the scene files and the kept cards are looked up there. Render draws a card and keeps it,
 * ReadCached reads it back, and CachePath names its file, which changes with the scene file. The
 * PictureCache test goes the longer way, through a pending name that the next drawn frame serves.
 */
#include "render/level_cards.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "app/setup.h"
#include "engine/platform/content_root.h"
#include "engine/platform/data_dir.h"
#include "engine/platform/prefs.h"
#include "render/picture_cache.h"
#include "render_fixture.h"

namespace render {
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
// Fills the %s at the end of the object list in kLevel. It starts with a comma because it follows
// the Wall entry; with an empty string in its place the list still ends properly.
constexpr const char* kCardView =
    R"(, {"name": "CardView", "position": [0, 1.6, 0], "rotation": [0, 180, 0]})";

class LevelCardsTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for here
        // before going on.
        if (IsSkipped()) return;
        app_ = karanlik::MakeGameApp();  // the game's components and stanzas, as a level file needs
        // The process id keeps test runs at the same time apart; the folder is cleared first
        // because the tests of one process share the name.
        root_ = fs::temp_directory_path() / ("karanlik_cards_" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "content" / "scenes");
        eng::SetContentRoot(root_ / "content");
        ASSERT_TRUE(eng::DataDir::Use(root_ / "data", false));
    }
    void TearDown() override {
        eng::SetContentRoot({});
        eng::Prefs::OpenInMemory();
        // TearDown also runs after a skipped SetUp, when root_ is still empty and there is nothing
        // to remove.
        if (!root_.empty()) fs::remove_all(root_);
        WindowFixture::TearDown();
    }
    void WriteLevel(const std::string& name, bool cardView) {
        char text[2048];
        // kLevel is the format string, so a percent sign added to it must be doubled. The text has
        // to fit the buffer, or snprintf cuts it short and the level is no longer valid JSON.
        std::snprintf(text, sizeof text, kLevel, cardView ? kCardView : "");
        std::ofstream(root_ / "content" / "scenes" / (name + ".json")) << text;
    }
    // Looks at the centre square only, from a quarter to three quarters each way: 64 to 192 for a
    // card 256 wide. The width serves for both axes because cards are square.
    static double Middle(const RgbaImage& card) {
        const int s = card.width;
        return Brightness(card, s / 4, s / 4, 3 * s / 4, 3 * s / 4);
    }

    fs::path root_;
};

// The two levels differ only in the CardView object. The flashlight is inactive in the file and
// the ambient light is black, so a bright middle shows both that the view was turned and that the
// light was switched on for the card.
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
    // rfind with position 0 only tries the start of the string, so this asks whether the path
    // begins with the cards folder.
    ASSERT_TRUE(first.string().rfind((root_ / "data" / "cards").string(), 0) == 0) << first;
    ASSERT_TRUE(LevelCards::ReadCached("kept", cached));
    EXPECT_EQ(cached.pixels, drawn.pixels);

    std::ofstream(root_ / "content" / "scenes" / "kept.json", std::ios::app) << "\n// moved\n";
    // The name of the kept card depends on the scene file, so an edit leads to a name with no card
    // yet. The old card is not overwritten; it goes when the new one is drawn.
    EXPECT_NE(LevelCards::CachePath("kept"), first);
    EXPECT_FALSE(LevelCards::ReadCached("kept", cached)) << "an edited level is drawn again";
    LevelCards::Render("kept", front_->scene());
    EXPECT_TRUE(LevelCards::ReadCached("kept", cached));
    EXPECT_FALSE(fs::exists(first)) << "the older card is dropped";
}

TEST_F(LevelCardsTest, AnImageAsksForItsCardAndTheNextFrameDrawsIt) {
    WriteLevel("asked", true);
    PictureCache& pictures = front_->ui().pictures();
    // Get does not draw the card. It returns a texture one pixel wide and notes the name as
    // pending, and the next Draw makes the card.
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

// Whatever stands at a card's name in the data folder (a FIFO, a link to a file outside, a
// directory, a device, a card declaring 20000 × 20000 pixels), reading it gives up at once
// and drawing the card again leaves the outside alone; a directory only keeps it from being
// kept.
TEST_F(LevelCardsTest, WhateverStandsAtACardsNameIsNeitherWaitedOnNorWrittenThrough) {
    WriteLevel("planted", true);
    const fs::path card = LevelCards::CachePath("planted");
    ASSERT_FALSE(card.empty());
    // No card has been kept yet, so the folder may not exist, and nothing could be planted in it.
    fs::create_directories(card.parent_path());
    const fs::path outside = root_ / "outside.png";
    // A PNG header declaring 20000 × 20000: 69 bytes that would ask for 1.6 GB.
    const unsigned char huge[] = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0,    0,
                                  13,   'I',  'H', 'D', 'R',  0,    0,    0x4e, 0x20, 0,    0,
                                  0x4e, 0x20, 8,   6,   0,    0,    0,    0xe3, 0x70, 0x46, 0x39};
    struct Case {
        const char* what;
        std::function<bool()> plant;
        bool kept;  // whether the card drawn again is kept
    };
    const Case cases[] = {
        {"a FIFO", [&] { return mkfifo(card.c_str(), 0600) == 0; }, true},
        {"a link out", [&] { return symlink(outside.c_str(), card.c_str()) == 0; }, true},
        {"a directory", [&] { return fs::create_directory(card); }, false},
        {"a device", [&] { return mknod(card.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }, true},
        {"a card declaring 20000 × 20000",
         [&] {
             std::ofstream(card, std::ios::binary)
                 .write(reinterpret_cast<const char*>(huge), sizeof huge);
             return true;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written afresh for each case, so that a change made through the link in one case cannot
        // carry over into the next.
        std::ofstream(outside) << "the player's own picture";
        std::error_code ec;
        fs::remove_all(card, ec);
        // Making some of these, a device above all, can need rights the test does not have; such a
        // case is reported and passed over.
        if (!c.plant()) {
            std::printf("%s cannot be made here\n", c.what);
            continue;
        }
        RgbaImage read;
        // Opening a FIFO for reading normally waits for a writer, so a plain open would hang the
        // test here.
        EXPECT_FALSE(LevelCards::ReadCached("planted", read));
        const RgbaImage drawn = LevelCards::Render("planted", front_->scene());
        EXPECT_EQ(drawn.width, LevelCards::kSize);
        std::ifstream in(outside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the player's own picture");
        // Where the planted thing could be replaced, the new card is now read back; a directory
        // stays in the way, so the read still fails.
        EXPECT_EQ(LevelCards::ReadCached("planted", read), c.kept);
        EXPECT_FALSE(fs::exists(card.string() + ".part"));
        fs::remove_all(card, ec);
    }
}

}  // namespace
}  // namespace render
