/*
 * Tests that a navigation mesh taken from a cache directory behaves as one built from its
 * geometry, and that unusable cache files are not taken. A small walled room goes through
 * NavMesh::Build with the cache switched on beforehand by UseCache; fromCache() then tells which
 * way the mesh came. Meshes are compared by the paths they walk, with the doorway open and shut,
 * against a mesh built without a cache. The later tests work on the files themselves: which ones
 * stay in the directory, what follows when their bytes change, and which tile data SoundTile
 * refuses.
 */
#include "engine/nav/nav_cache.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/nav/nav_mesh.h"
#include "tests/engine/platform/temp_dir.h"

using namespace eng;

namespace {

// A room split by a wall with a gap at one end, and a doorway in the gap.
NavGeometry Room() {
    NavGeometry g;
    g.boxes.push_back({{-10, -1, -10}, {10, 0, 10}});
    // The wall runs from x -10 to 6 on a floor that reaches x 10, leaving a 4 m gap that the
    // doorway below fills from side to side. Its corners are x and z pairs, with the height given
    // apart.
    g.boxes.push_back({{-10, 0, -0.2f}, {6, 3, 0.2f}});
    NavDoorway d;
    d.corners[0] = {6, -0.05f};
    d.corners[1] = {10, -0.05f};
    d.corners[2] = {10, 0.05f};
    d.corners[3] = {6, 0.05f};
    d.minY = 0;
    d.maxY = 2;
    g.doorways.push_back(d);
    return g;
}

using Paths = std::vector<std::vector<glm::vec3>>;

// Paths round the wall and along each side, with the doorway open and then shut.
Paths Walk(NavMesh& mesh) {
    const std::pair<glm::vec3, glm::vec3> trips[] = {
        {{0, 0, -5}, {0, 0, 5}}, {{-8, 0, -8}, {-8, 0, 8}}, {{-5, 0, 5}, {5, 0, 8}}};
    Paths out;
    for (bool open : {true, false}) {
        mesh.SetDoorwayOpen(0, open);
        // Each trip adds an entry even if no path is found, so indices 0 to 2 are the trips with
        // the doorway open and 3 to 5 the same trips with it shut: entry 3 repeats trip 0.
        for (const auto& [from, to] : trips) mesh.FindPath(from, to, out.emplace_back());
    }
    mesh.SetDoorwayOpen(0, true);
    return out;
}

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The temporary stream closes at the end of the statement, so the bytes are written out before a
// mesh reads the file.
void WriteAll(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// The paths a mesh of `g` built afresh, with no cache, walks.
Paths FreshPaths(const NavGeometry& g) {
    NavMesh fresh;
    std::string error;
    // ASSERT_TRUE returns from the function it stands in and needs that to be void, hence the
    // lambda. A failure leaves only the lambda, so callers must check HasFatalFailure()
    // themselves.
    [&] { ASSERT_TRUE(fresh.Build(g, NavBuildSettings{}, error)) << error; }();
    return Walk(fresh);
}

}  // namespace

TEST(NavCache, ALoadAgainTakesTheMeshFromTheCacheAndWalksTheSamePaths) {
    TempDir dir;
    const NavGeometry g = Room();
    std::string error;
    NavMesh fresh;
    ASSERT_TRUE(fresh.Build(g, NavBuildSettings{}, error)) << error;
    const Paths expected = Walk(fresh);
    ASSERT_GE(expected[0].size(), 3u) << "round the wall's end";
    ASSERT_NE(expected[3], expected[0]) << "the shut doorway keeps the way from the gap";

    // The order matters: the first pass finds an empty directory, builds and leaves the file that
    // the second pass must take.
    for (bool cached : {false, true}) {
        NavMesh mesh;
        mesh.UseCache(dir.path());
        ASSERT_TRUE(mesh.Build(g, NavBuildSettings{}, error)) << error;
        EXPECT_EQ(mesh.fromCache(), cached);
        EXPECT_EQ(mesh.polyCount(), fresh.polyCount());
        EXPECT_EQ(mesh.doorwayPolys(0), fresh.doorwayPolys(0));
        EXPECT_EQ(Walk(mesh), expected) << (cached ? "from the cache" : "built");
    }

    // Other geometry or settings are another mesh: built, not taken.
    NavGeometry moved = g;
    moved.boxes[1].max.x = 5;
    NavBuildSettings finer;
    finer.cellSize = 0.2f;
    NavGeometry walked = g;  // walked from one side only: the other could be left out
    walked.reachableFrom.push_back({0, 0, -5});
    for (const auto& [geometry, settings] :
         {std::pair{moved, NavBuildSettings{}}, std::pair{g, finer},
          std::pair{walked, NavBuildSettings{}}}) {
        NavMesh other;
        other.UseCache(dir.path());
        ASSERT_TRUE(other.Build(geometry, settings, error)) << error;
        EXPECT_FALSE(other.fromCache());
    }
}

// A scene's content changed: its new mesh replaces the old file, which would never be read
// again; other scenes' meshes stay, and files of no scene (from before files were named by
// scene) go.
TEST(NavCache, ASceneKeepsOneMeshFileAndOtherScenesTheirOwn) {
    TempDir dir;
    const auto files = [&dir] {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            names.push_back(e.path().filename().string());
        // Directory iteration has no set order, so the names are sorted to compare as a list.
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto build = [&dir](const NavGeometry& g, const char* scene) {
        NavMesh mesh;
        mesh.UseCache(dir.path(), scene);
        std::string error;
        EXPECT_TRUE(mesh.Build(g, NavBuildSettings{}, error)) << error;
        return NavCache::File(dir.path(), NavCache::Key(g, NavBuildSettings{}), scene)
            .filename()
            .string();
    };
    const NavGeometry g = Room();
    NavGeometry moved = g;
    moved.boxes[1].max.x = 5;
    WriteAll(dir.path() / "0123456789abcdef.navmesh", "an old mesh");
    WriteAll(dir.path() / "notes.txt", "not the cache's");
    const std::string house = build(g, "house");
    const std::string first = build(g, "maze");
    // The expected list is written in sorted order, so it relies on the house file's name sorting
    // before the maze's, and both before notes.txt.
    EXPECT_EQ(files(), (std::vector<std::string>{house, first, "notes.txt"}));
    const std::string second = build(moved, "maze");
    EXPECT_NE(second, first);
    EXPECT_EQ(files(), (std::vector<std::string>{house, second, "notes.txt"}));
    NavMesh again;
    again.UseCache(dir.path(), "maze");
    std::string error;
    ASSERT_TRUE(again.Build(moved, NavBuildSettings{}, error)) << error;
    EXPECT_TRUE(again.fromCache());
}

TEST(NavCache, ADamagedCacheFileIsBuiltAgainAndReplaced) {
    TempDir dir;
    const NavGeometry g = Room();
    std::string error;
    const Paths expected = FreshPaths(g);
    if (HasFatalFailure()) return;
    {
        NavMesh first;
        first.UseCache(dir.path());
        ASSERT_TRUE(first.Build(g, NavBuildSettings{}, error)) << error;
    }
    const auto file = NavCache::File(dir.path(), NavCache::Key(g, NavBuildSettings{}));
    const std::string good = ReadAll(file);
    // The damage below cuts 7 bytes and changes bytes by position, which needs a file of some
    // length.
    ASSERT_GT(good.size(), 100u);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good, header = good, longer = good;
    // Flipping one bit with XOR changes the byte whatever it held: 0x00 becomes 0x40, and 0x40
    // becomes 0x00.
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x40);
    header[4] = static_cast<char>(header[4] + 1);  // the format's version
    longer += "x";
    const Case cases[] = {
        {"empty", ""},
        {"cut short", good.substr(0, good.size() - 7)},
        {"a byte changed", flipped},
        {"another version", header},
        {"trailing bytes", longer},
        {"not a cache file", std::string(good.size(), '\xff')},
    };
    for (const Case& c : cases) {
        WriteAll(file, c.bytes);
        NavMesh mesh;
        mesh.UseCache(dir.path());
        ASSERT_TRUE(mesh.Build(g, NavBuildSettings{}, error)) << c.what << ": " << error;
        EXPECT_FALSE(mesh.fromCache()) << c.what;
        EXPECT_EQ(Walk(mesh), expected) << c.what;
        // Equal bytes here also require that building the same geometry twice gives an identical
        // file.
        EXPECT_EQ(ReadAll(file), good) << c.what << ": written again whole";
    }
}

// Tile data whose checksum holds but whose counts or indices point outside it is refused
// before Detour reads it.
TEST(NavCache, TileDataThatLeadsOutsideItselfIsNotSound) {
    TempDir dir;
    const NavGeometry g = Room();
    std::string error;
    NavMesh mesh;
    mesh.UseCache(dir.path());
    ASSERT_TRUE(mesh.Build(g, NavBuildSettings{}, error)) << error;
    const std::vector<unsigned char> tile =
        NavCache::Read(dir.path(), NavCache::Key(g, NavBuildSettings{}));
    ASSERT_FALSE(tile.empty());
    // The untouched tile must pass first, or the refusals below would prove nothing.
    ASSERT_TRUE(NavCache::SoundTile(tile.data(), tile.size()));

    dtMeshHeader h;
    std::memcpy(&h, tile.data(), sizeof h);
    // Detour lays out the header, rounded up to a multiple of four bytes (101 would become 104),
    // then three floats a vertex, then the polygons.
    const size_t polys = (sizeof(dtMeshHeader) + 3) / 4 * 4 + sizeof(float) * 3 * h.vertCount;
    // Counted back from the end, which holds while the tile has no off-mesh connections, as Detour
    // stores those after the tree.
    const size_t bv = tile.size() - sizeof(dtBVNode) * h.bvNodeCount;
    // With no nodes, `bv` would be the end of the data and the tree cases would write past it.
    ASSERT_GT(h.bvNodeCount, 0);
    struct Case {
        const char* what;
        size_t at;  // where to write `value` (an int or a short, by `wide`)
        int value;
        bool wide;
    };
    // The values sit just past what is valid. Polygon indices end at polyCount - 1, so a leaf of
    // polyCount is one too far; neighbours are stored plus one, with 0 for none, so there
    // polyCount + 1 is the first bad one. A negative `i` skips that many nodes: with 15 nodes, -16
    // from the first lands one beyond the end.
    const Case cases[] = {
        {"more polygons than the data holds", offsetof(dtMeshHeader, polyCount), 1 << 20, true},
        {"a negative vertex count", offsetof(dtMeshHeader, vertCount), -3, true},
        {"another magic", offsetof(dtMeshHeader, magic), 0, true},
        {"a polygon's corner past the vertices", polys + offsetof(dtPoly, verts), 60000, false},
        {"a neighbour past the polygons", polys + offsetof(dtPoly, neis), h.polyCount + 1, false},
        {"a tree leaf past the polygons", bv + offsetof(dtBVNode, i), h.polyCount, true},
        {"a tree skip past its end", bv + offsetof(dtBVNode, i), -(h.bvNodeCount + 1), true},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bad = tile;
        if (c.wide) {
            std::memcpy(&bad[c.at], &c.value, sizeof(int));
        } else {
            // Corners and neighbours are unsigned shorts; writing a whole int would also overwrite
            // the entry after.
            const auto v = static_cast<unsigned short>(c.value);
            std::memcpy(&bad[c.at], &v, sizeof v);
        }
        EXPECT_FALSE(NavCache::SoundTile(bad.data(), bad.size())) << c.what;
    }
    EXPECT_FALSE(NavCache::SoundTile(tile.data(), tile.size() - 4)) << "cut short";
}
