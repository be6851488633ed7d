/*
 * Checks the parts of the renderer that turn names and levels into plain data: quality settings,
 * figure parts, icons, material textures, meshes and PNG files. The tests call these functions
 * directly and open no window, so they need no display. Makers of pictures are called twice to
 * prove that the result does not vary, and their buffers are gathered in a set, where a second
 * identical picture fails to insert. Names that do not exist are tried too, since the answers
 * differ: no pixels, a grey surface or no vertices.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "engine/scene/visual.h"
#include "render/figure_look.h"
#include "render/icon_image.h"
#include "render/level_cards.h"
#include "render/material_image.h"
#include "render/mesh_builder.h"
#include "render/picture_cache.h"
#include "render/png_file.h"
#include "render/quality_profile.h"

namespace render {
namespace {

TEST(QualityProfile, HigherLevelsDrawMoreAndFartherAndOutOfRangeIsClamped) {
    // Comparing neighbours (0 with 1, 1 with 2, 2 with 3) orders all four levels. Scale and light
    // count may stay equal between two levels, but the draw distance must grow.
    for (int level = 1; level <= 3; ++level) {
        const auto lo = QualityProfile::ForLevel(level - 1), hi = QualityProfile::ForLevel(level);
        EXPECT_LE(lo.resolutionScale, hi.resolutionScale) << level;
        EXPECT_LT(lo.drawDistance, hi.drawDistance) << level;
        EXPECT_LE(lo.maxLights, hi.maxLights) << level;
    }
    EXPECT_EQ(QualityProfile::ForLevel(-4).drawDistance, QualityProfile::ForLevel(0).drawDistance);
    EXPECT_EQ(QualityProfile::ForLevel(9).drawDistance, QualityProfile::ForLevel(3).drawDistance);
    EXPECT_EQ(QualityProfile::ForLevel(2).resolutionScale, 1.0f);
}

TEST(FigureLook, StylesZeroToFourAreTheCreatureLooks) {
    // Only a single digit from 0 to 4 is an index, and -1 means no creature look. "01" has the
    // value 1 but is refused, so the text counts and not the number.
    const std::pair<const char*, int> cases[] = {{"0", 0},   {"4", 4},  {"5", -1}, {"", -1},
                                                 {"01", -1}, {"a", -1}, {"-1", -1}};
    for (auto [style, index] : cases) EXPECT_EQ(FigureLook::CreatureIndex(style), index) << style;
}

TEST(FigureLook, TheFiveLooksDifferInShapeAndColour) {
    for (const glm::vec3 tint : {glm::vec3(1), glm::vec3(0.45f, 0.04f, 0.05f)}) {
        // Each look is reduced to its part count and the sum of its parts' red values. Two looks
        // that match in both collapse into one entry, leaving fewer than 5. The second tint
        // repeats this in dark red, because tinting must not make two looks alike.
        std::set<std::pair<size_t, float>> signatures;
        for (int i = 0; i < 5; ++i) {
            const FigureLook& look = FigureLook::For(std::to_string(i), tint);
            ASSERT_FALSE(look.parts.empty());
            float red = 0;
            for (const auto& p : look.parts) red += p.color.x;
            signatures.insert({look.parts.size(), red});
            for (const auto& p : look.parts) {
                // A part reaches half its height above and below its centre: a centre at 0.9 with
                // a height of 0.2 ends at 1.0. Both ends have 0.05 of slack.
                EXPECT_GE(p.centre.y - p.scale.y * 0.5f, -0.05f)
                    << "look " << i << " reaches below its feet";
                EXPECT_LE(p.centre.y + p.scale.y * 0.5f, 1.05f)
                    << "look " << i << " is taller than 1";
            }
        }
        EXPECT_EQ(signatures.size(), 5u);
    }
}

std::vector<FigurePart> Parts(int look, const glm::vec3& tint) {
    return FigureLook::For(std::to_string(look), tint).parts;
}

// Grey colours, the maze's creatures among them, leave the looks as they are made.
TEST(FigureLook, AGreyColourLeavesACreatureLookAsItIs) {
    for (int i = 0; i < 5; ++i) {
        const std::vector<FigurePart> made = Parts(i, glm::vec3(1));
        // The three channels are equal in each of these. Black is the edge case: a tint that
        // divided by the colour's own brightness would divide by zero there.
        for (const glm::vec3 grey :
             {glm::vec3(0.5f), glm::vec3(0.0627f), glm::vec3(0.878f), glm::vec3(0.0f)}) {
            const std::vector<FigurePart> got = Parts(i, grey);
            ASSERT_EQ(got.size(), made.size());
            for (size_t p = 0; p < got.size(); ++p)
                EXPECT_EQ(got[p].color, made[p].color) << "look " << i << " part " << p;
        }
    }
}

TEST(FigureLook, AColourTintsTheMainMaterialAndSparesFacesAndEyes) {
    const glm::vec3 crimson{0.45f, 0.04f, 0.05f};
    // Luma with the Rec. 709 weights, which add up to 1. Crimson comes to about 0.128.
    const auto luma = [](glm::vec3 c) { return glm::dot(c, glm::vec3(0.2126f, 0.7152f, 0.0722f)); };
    for (int i = 0; i < 5; ++i) {
        const std::vector<FigurePart> made = Parts(i, glm::vec3(1));
        const std::vector<FigurePart> got = Parts(i, crimson);
        int tinted = 0;
        for (size_t p = 0; p < got.size(); ++p) {
            SCOPED_TRACE("look " + std::to_string(i) + " part " + std::to_string(p));
            // Parts that are not body, and body parts that glow, must keep their exact colour; the
            // rest goes through the checks below.
            if (!made[p].body || made[p].emissive) {
                EXPECT_EQ(got[p].color, made[p].color);
                continue;
            }
            ++tinted;
            EXPECT_GT(got[p].color.x, 2.0f * got[p].color.y) << "red, as the colour is";
            EXPECT_LE(luma(got[p].color), luma(made[p].color) + 1e-4f)
                << "at most as bright as made: a tint never lights a look up";
        }
        // Without this count, a look with no body parts would skip the tint checks and pass.
        EXPECT_GE(tinted, 3) << "look " << i;
    }
    EXPECT_EQ(FigureLook::Tinted({0.2f, 0.4f, 0.6f}, glm::vec3(0.3f)), glm::vec3(0.2f, 0.4f, 0.6f));
}

TEST(FigureLook, PlainFiguresTakeTheVisualsColour) {
    const FigureLook& look = FigureLook::For("guard", {0.1f, 0.2f, 0.9f});
    bool tinted = false;
    for (const auto& p : look.parts) tinted |= p.color == glm::vec3(0.1f, 0.2f, 0.9f);
    EXPECT_TRUE(tinted);
}

TEST(PictureCache, NamesAreFileNamesNeverPaths) {
    // Letters, digits, '_' and '-' pass, while a dot, a slash, a space or an empty name is
    // refused. The file extension is therefore not part of a picture's name.
    const std::pair<const char*, bool> cases[] = {
        {"battery_full", true},     {"img-1", true}, {"", false},
        {"../etc/passwd", false},   {"a/b", false},  {"a.png", false},
        {"name with space", false}, {"/abs", false}};
    for (auto [name, ok] : cases) EXPECT_EQ(PictureCache::ValidName(name), ok) << name;
}

TEST(IconImage, EachPictureIsShadedOnAClearGroundAndTheSameEveryRun) {
    std::set<std::vector<uint8_t>> seen;
    for (const std::string& name : IconImage::Names()) {
        SCOPED_TRACE(name);
        const RgbaImage a = IconImage::Make(name), b = IconImage::Make(name);
        ASSERT_GT(a.width, 0);
        ASSERT_EQ(a.pixels.size(), static_cast<size_t>(a.width) * a.height * 4);
        EXPECT_EQ(a.pixels, b.pixels) << "the same on every run";
        EXPECT_TRUE(seen.insert(a.pixels).second) << "looks like another picture";
        auto alpha = [&](int x, int y) {
            return a.pixels[(static_cast<size_t>(y) * a.width + x) * 4 + 3];
        };
        EXPECT_EQ(alpha(0, 0), 0) << "a corner is see-through";
        EXPECT_EQ(alpha(a.width / 2, a.height / 2), 255) << "the middle is solid";
        std::set<uint32_t> shades;
        // Counts distinct colours among the fully opaque pixels, packed into one number: (1, 2, 3)
        // becomes 0x010203. Soft edge pixels are left out, so their blending cannot make a flat
        // icon pass.
        for (size_t i = 0; i < a.pixels.size(); i += 4)
            if (a.pixels[i + 3] == 255)
                shades.insert(a.pixels[i] << 16 | a.pixels[i + 1] << 8 | a.pixels[i + 2]);
        EXPECT_GT(shades.size(), 50u) << "a flat fill, not a picture";
    }
    EXPECT_TRUE(IconImage::Make("cheese").pixels.empty());
    EXPECT_TRUE(IconImage::Make("").pixels.empty());
}

TEST(IconImage, TheBatteryLightsFewerCellsAsItRunsDown) {
    // Counts opaque pixels whose largest and smallest channels lie more than 90 apart. Grey gives
    // 0 and is not counted, while (200, 40, 30) gives 170 and is.
    auto lit = [](const std::string& name) {
        const RgbaImage img = IconImage::Make(name);
        int n = 0;
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
            // The list form of std::minmax returns copies, so lo and hi stay valid after the
            // temporary list is gone.
            const auto [lo, hi] =
                std::minmax({img.pixels[i], img.pixels[i + 1], img.pixels[i + 2]});
            n += img.pixels[i + 3] == 255 && hi - lo > 90;  // a strongly coloured cell
        }
        return n;
    };
    const int full = lit("battery_full"), high = lit("battery_high"), low = lit("battery_low"),
              empty = lit("battery_empty");
    EXPECT_GT(full, high);
    EXPECT_GT(high, low);
    EXPECT_GT(low, empty);
    EXPECT_GT(empty, 0) << "the last cell still glows red";
}

TEST(LevelCards, OnlyLevelPicturesNameAScene) {
    // The scene is the text after "level_", matched with its case and underscore. An empty result
    // means that the picture names no scene, as with the bare prefix.
    const std::pair<const char*, const char*> cases[] = {{"level_labirent", "labirent"},
                                                         {"level_magara2", "magara2"},
                                                         {"level_", ""},
                                                         {"icon_key", ""},
                                                         {"levels_x", ""},
                                                         {"Level_x", ""}};
    for (auto [picture, scene] : cases) EXPECT_EQ(LevelCards::SceneOf(picture), scene) << picture;
}

TEST(PngFile, WritesAndReadsBackTheSamePixels) {
    // The red values run from 0 to 200 in steps of 40, so no two pixels are equal and a misplaced
    // one shows. Width and height differ so that swapping them shows as well.
    RgbaImage img{3, 2, {}};
    for (int i = 0; i < 6; ++i)
        img.pixels.insert(img.pixels.end(), {static_cast<uint8_t>(i * 40), 7, 200, 255});
    const auto path = (std::filesystem::temp_directory_path() / "karanlik_png_test.png").string();
    std::string error;
    ASSERT_TRUE(PngFile::Write(path, img, error)) << error;
    RgbaImage back;
    ASSERT_TRUE(PngFile::Read(path, back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.pixels, img.pixels);
    EXPECT_FALSE(back.IsOneColour());
    std::filesystem::remove(path);
}

TEST(PngFile, ReportsWhyItCannotWriteOrRead) {
    RgbaImage img{1, 1, {0, 0, 0, 255}};
    std::string error;
    EXPECT_FALSE(PngFile::Write("/nonexistent-dir/x.png", img, error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
    // Four pixels need 16 bytes and this buffer has 4, so Write has to compare the sizes and
    // refuse instead of reading past the end.
    RgbaImage bad{2, 2, {0, 0, 0, 255}};
    EXPECT_FALSE(PngFile::Write("/tmp/never.png", bad, error));
    RgbaImage out;
    EXPECT_FALSE(PngFile::Read("/nonexistent-dir/x.png", out, error));
}

TEST(RgbaImage, OneColourMeansEveryPixelEqual) {
    RgbaImage flat{2, 1, {9, 9, 9, 255, 9, 9, 9, 255}};
    EXPECT_TRUE(flat.IsOneColour());
    flat.pixels[4] = 10;
    EXPECT_FALSE(flat.IsOneColour());
}

}  // namespace
}  // namespace render

namespace render {
namespace {

TEST(QualityProfile, EachLevelUpAddsSomethingToSee) {
    const auto q0 = QualityProfile::ForLevel(0), q1 = QualityProfile::ForLevel(1),
               q2 = QualityProfile::ForLevel(2), q3 = QualityProfile::ForLevel(3);
    EXPECT_FALSE(q0.screenEffects || q0.relief || q0.trilinear || q0.shadowSize > 0)
        << "Low is plain and fast";
    EXPECT_TRUE(q1.screenEffects && q1.relief && q1.resolutionScale > q0.resolutionScale);
    EXPECT_EQ(q1.shadowSize, 0);
    EXPECT_GT(q2.shadowSize, 0) << "the flashlight casts shadows from Medium up";
    EXPECT_GT(q3.shadowSize, q2.shadowSize);
    EXPECT_GT(q3.shadowTaps, q2.shadowTaps);
    EXPECT_GT(q3.anisotropy, q2.anisotropy);
}

TEST(MaterialImage, EveryMaterialIsItsOwnTilingDeterministicSurface) {
    std::set<std::vector<uint8_t>> seen;
    for (const std::string& name : eng::Visual::Materials()) {
        SCOPED_TRACE(name);
        const MaterialImage a = MaterialImage::Make(name, 64), b = MaterialImage::Make(name, 64);
        ASSERT_EQ(a.albedo.size(), 64u * 64u * 4u);
        EXPECT_EQ(a.albedo, b.albedo) << "the same on every run";
        EXPECT_EQ(a.normal, b.normal);
        EXPECT_TRUE(seen.insert(a.albedo).second) << "looks like another material";
        EXPECT_GT(a.tileMetres, 0.0f);
        // Relief: the normal map is not flat everywhere.
        int tilted = 0;
        // The first byte of a normal texel holds its lean along x, and 128 stands for none. More
        // than 64 of the 4096 texels must lean.
        for (size_t i = 0; i < a.normal.size(); i += 4) tilted += a.normal[i] != 128;
        EXPECT_GT(tilted, 64) << "no relief";
        // Opposite edges meet: the mean step across the seam is like a step inside.
        auto at = [&](int x, int y, int c) {
            return a.albedo[(static_cast<size_t>(y) * 64 + x) * 4 + c];
        };
        double seam = 0, inside = 0;
        for (int y = 0; y < 64; ++y)
            for (int c = 0; c < 3; ++c) {
                seam += std::abs(at(63, y, c) - at(0, y, c));
                inside += std::abs(at(31, y, c) - at(32, y, c));
            }
        // Each sum holds 64 rows times 3 channels, 192 steps. The limit per step is three times
        // the inside step plus 8: with a mean inside step of 2, the seam must average below 14.
        // The fixed 8 keeps a very smooth material from failing on a tiny seam.
        EXPECT_LT(seam, inside * 3 + 64 * 3 * 8) << "a visible seam where copies meet";
    }
    const MaterialImage unknown = MaterialImage::Make("cheese", 8);
    for (size_t i = 0; i < unknown.albedo.size(); i += 4)
        ASSERT_EQ(unknown.albedo[i], 128) << "an unknown material is plain grey";
}

TEST(MeshData, EveryModelAndPieceOfFurnitureIsBuiltAndFillsTheUnitCube) {
    std::vector<std::string> names = eng::Visual::Models();
    for (const std::string& f : eng::Visual::Furniture()) names.push_back(f);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const MeshData m = MeshData::Model(name);
        ASSERT_FALSE(m.vertices.empty());
        EXPECT_EQ(m.indices.size() % 3, 0u);
        for (unsigned i : m.indices) ASSERT_LT(i, m.vertices.size());
        // Models span -0.5 to 0.5 on all three axes, so scaling one by a size gives exactly that
        // size, centred on the origin.
        const glm::vec3 lo = m.Min(), hi = m.Max();
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(lo[a], -0.5f, 1e-4f);
            EXPECT_NEAR(hi[a], 0.5f, 1e-4f);
        }
        for (const MeshVertex& v : m.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
    }
    EXPECT_TRUE(MeshData::Model("spaceship").vertices.empty());
}

// Only a closed mesh wound as its normals face has its far side culled: anything else would
// show holes from some side.
TEST(Mesh, ClosedWindingTellsWhichMeshesMayLoseTheirFarSide) {
    const auto box = [] {
        MeshData m;
        m.Box(glm::mat4(1.0f), glm::vec3(1.0f));
        return m;
    };
    const auto reversed = [&] {  // every face wound the other way round its normal
        MeshData m = box();
        // Swapping two corners of a triangle turns its winding round, while the vertex normals
        // stay as they were.
        for (size_t t = 0; t + 2 < m.indices.size(); t += 3)
            std::swap(m.indices[t + 1], m.indices[t + 2]);
        return m;
    };
    const auto opened = [&] {  // one face left out
        MeshData m = box();
        m.indices.resize(m.indices.size() - 6);
        return m;
    };
    const auto flippedFace = [&] {  // one face wound against its normal
        MeshData m = box();
        // Indices 0 to 5 are the two triangles of one face, so it takes a swap in each to turn it.
        std::swap(m.indices[1], m.indices[2]);
        std::swap(m.indices[4], m.indices[5]);
        return m;
    };
    const auto two = [&] {  // two boxes sharing a face's edges
        MeshData m = box();
        // Each box is still closed by itself, although some of their edges now coincide.
        m.Box(glm::translate(glm::mat4(1.0f), {1, 0, 0}), glm::vec3(1.0f));
        return m;
    };
    const struct {
        const char* name;
        MeshData mesh;
        // 1 means closed and wound as the normals face, -1 closed with the faces all reversed, and
        // 0 anything else: open, mixed or empty.
        int winding;
    } cases[] = {{"box", box(), 1},
                 {"reversed box", reversed(), -1},
                 {"open box", opened(), 0},
                 {"box with a face turned", flippedFace(), 0},
                 {"two boxes side by side", two(), 1},
                 {"rock", MeshData::Model("rock"), 1},
                 {"curtain", MeshData::Model("curtain"), 0},
                 {"nothing", MeshData{}, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Mesh::ClosedWinding(c.mesh.vertices, c.mesh.indices), c.winding) << c.name;
}

TEST(MeshData, EveryModelStaysCheapToDraw) {
    // A room holds dozens of these, and the software renderer must keep its frame rate.
    std::vector<std::string> names = eng::Visual::Models();
    for (const std::string& f : eng::Visual::Furniture()) names.push_back(f);
    for (const std::string& name : names) {
        const size_t triangles = MeshData::Model(name).indices.size() / 3;
        EXPECT_LE(triangles, 700u) << name;
        // Puts the count into the test report, so growth is visible before the limit is reached.
        RecordProperty(name, static_cast<int>(triangles));
    }
}

}  // namespace
}  // namespace render
