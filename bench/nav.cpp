#include <benchmark/benchmark.h>

#include <random>

#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/box_collider.h"

using namespace eng;

namespace {
constexpr int kCells = 40;
constexpr float kCell = 2.0f;  // metres per maze cell

// A 40 × 40-cell maze carved by a seeded depth-first walk: walls stand on the cell edges
// that the walk did not open. `loops` percent of the remaining inner walls are then
// knocked out, as a level's maze has loops; 0 leaves the perfect maze, whose one way
// across winds through nearly every cell.
void Maze(Scene& s, int loops) {
    Object& floor = s.CreateObject("Floor");
    floor.transform.localPosition = {kCells * kCell / 2, -0.5f, kCells * kCell / 2};
    floor.AddComponent<BoxCollider>().size = {kCells * kCell, 1, kCells * kCell};
    std::vector<bool> open((kCells + 1) * kCells * 2, false);        // [h|v][row][col] edges
    const auto hEdge = [](int x, int z) { return z * kCells + x; };  // below cell (x, z)
    const auto vEdge = [](int x, int z) {
        return (kCells + 1) * kCells + z * (kCells + 1) + x;
    };  // left of it
    std::vector<bool> seen(kCells * kCells, false);
    std::mt19937 rng(7);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    seen[0] = true;
    while (!stack.empty()) {
        auto [x, z] = stack.back();
        std::vector<int> dirs;
        if (x > 0 && !seen[z * kCells + x - 1]) dirs.push_back(0);
        if (x < kCells - 1 && !seen[z * kCells + x + 1]) dirs.push_back(1);
        if (z > 0 && !seen[(z - 1) * kCells + x]) dirs.push_back(2);
        if (z < kCells - 1 && !seen[(z + 1) * kCells + x]) dirs.push_back(3);
        if (dirs.empty()) {
            stack.pop_back();
            continue;
        }
        const int d = dirs[rng() % dirs.size()];
        int nx = x, nz = z;
        if (d == 0) open[vEdge(x, z)] = true, nx = x - 1;
        if (d == 1) open[vEdge(x + 1, z)] = true, nx = x + 1;
        if (d == 2) open[hEdge(x, z)] = true, nz = z - 1;
        if (d == 3) open[hEdge(x, z + 1)] = true, nz = z + 1;
        seen[nz * kCells + nx] = true;
        stack.push_back({nx, nz});
    }
    for (int z = 1; z < kCells; ++z)
        for (int x = 1; x < kCells; ++x) {
            if (static_cast<int>(rng() % 100) < loops) open[hEdge(x, z)] = true;
            if (static_cast<int>(rng() % 100) < loops) open[vEdge(x, z)] = true;
        }
    int n = 0;
    const auto wall = [&](glm::vec3 at, glm::vec3 size) {
        Object& w = s.CreateObject("W" + std::to_string(n++));
        w.transform.localPosition = at;
        w.AddComponent<BoxCollider>().size = size;
    };
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x < kCells; ++x)
            if (z == kCells || !open[hEdge(x, z)])
                wall({(x + 0.5f) * kCell, 1.5f, z * kCell}, {kCell + 0.2f, 3, 0.2f});
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
            if (x == kCells || !open[vEdge(x, z)])
                wall({x * kCell, 1.5f, (z + 0.5f) * kCell}, {0.2f, 3, kCell + 0.2f});
}

struct Geometry {
    explicit Geometry(int loops) : scene("maze") {
        Maze(scene, loops);
        scene.Load();
        NavWorld::CollectGeometry(scene, verts, tris);
    }
    Scene scene;
    std::vector<float> verts;
    std::vector<int> tris;
};

void BM_BuildMaze40x40(benchmark::State& state) {
    Geometry g(static_cast<int>(state.range(0)));
    NavBuildSettings settings;
    for (auto _ : state) {
        NavMesh mesh;
        std::string error;
        if (!mesh.Build(g.verts, g.tris, settings, error)) state.SkipWithError(error.c_str());
        state.counters["polys"] = mesh.polyCount();
    }
    state.SetLabel(std::to_string(g.tris.size() / 3) + " triangles");
}
BENCHMARK(BM_BuildMaze40x40)->Arg(15)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_PathAcrossMaze(benchmark::State& state) {
    Geometry g(static_cast<int>(state.range(0)));
    NavMesh mesh;
    std::string error;
    mesh.Build(g.verts, g.tris, NavBuildSettings{}, error);
    std::vector<glm::vec3> corners;
    const glm::vec3 from(kCell / 2, 0, kCell / 2),
        to((kCells - 0.5f) * kCell, 0, (kCells - 0.5f) * kCell);
    for (auto _ : state) benchmark::DoNotOptimize(mesh.FindPath(from, to, corners));
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_PathAcrossMaze)->Arg(15)->Arg(0)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
