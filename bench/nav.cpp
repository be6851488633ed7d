#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <random>

#include "bench/headless.h"
#include "bench/main.h"
#include "engine/anim/animation.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"

using namespace eng;

namespace {
constexpr float kCell = 2.0f;  // metres per maze cell

// A `cells` × `cells`-cell maze carved by a seeded depth-first walk: walls stand on the
// cell edges that the walk did not open. `loops` percent of the remaining inner walls are
// then knocked out, as a level's maze has loops; 0 leaves the perfect maze, whose one way
// across winds through nearly every cell. With `doorEvery`, every that many-th opening gets a
// door (a box with an animation to swing it), closed.
void Maze(Scene& s, int cells, int loops, int doorEvery = 0) {
    Object& floor = s.CreateObject("Floor");
    floor.transform.localPosition = {cells * kCell / 2, -0.5f, cells * kCell / 2};
    floor.AddComponent<BoxCollider>().size = {cells * kCell, 1, cells * kCell};
    std::vector<bool> open((cells + 1) * cells * 2, false);              // [h|v][row][col] edges
    const auto hEdge = [cells](int x, int z) { return z * cells + x; };  // below cell (x, z)
    const auto vEdge = [cells](int x, int z) {
        return (cells + 1) * cells + z * (cells + 1) + x;
    };  // left of it
    std::vector<bool> seen(cells * cells, false);
    std::mt19937 rng(7);
    std::vector<std::pair<int, int>> stack{{0, 0}};
    seen[0] = true;
    while (!stack.empty()) {
        auto [x, z] = stack.back();
        std::vector<int> dirs;
        if (x > 0 && !seen[z * cells + x - 1]) dirs.push_back(0);
        if (x < cells - 1 && !seen[z * cells + x + 1]) dirs.push_back(1);
        if (z > 0 && !seen[(z - 1) * cells + x]) dirs.push_back(2);
        if (z < cells - 1 && !seen[(z + 1) * cells + x]) dirs.push_back(3);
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
        seen[nz * cells + nx] = true;
        stack.push_back({nx, nz});
    }
    for (int z = 1; z < cells; ++z)
        for (int x = 1; x < cells; ++x) {
            if (static_cast<int>(rng() % 100) < loops) open[hEdge(x, z)] = true;
            if (static_cast<int>(rng() % 100) < loops) open[vEdge(x, z)] = true;
        }
    int n = 0;
    const auto wall = [&](glm::vec3 at, glm::vec3 size) {
        char name[16];
        std::snprintf(name, sizeof name, "W%d", n++);  // GCC 12 warns falsely on "W" + string
        Object& w = s.CreateObject(name);
        w.transform.localPosition = at;
        w.AddComponent<BoxCollider>().size = size;
    };
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x < cells; ++x)
            if (z == cells || !open[hEdge(x, z)])
                wall({(x + 0.5f) * kCell, 1.5f, z * kCell}, {kCell + 0.2f, 3, 0.2f});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x <= cells; ++x)
            if (x == cells || !open[vEdge(x, z)])
                wall({x * kCell, 1.5f, (z + 0.5f) * kCell}, {0.2f, 3, kCell + 0.2f});
    if (doorEvery <= 0) return;
    int openings = 0, doors = 0;
    const auto door = [&](glm::vec3 at, glm::vec3 size) {
        if (openings++ % doorEvery != 0) return;
        char name[16];
        std::snprintf(name, sizeof name, "D%d", doors++);
        Object& d = s.CreateObject(name);
        d.transform.localPosition = at;
        d.AddComponent<BoxCollider>().size = size;
        d.AddComponent<Animation>();
    };
    for (int z = 1; z < cells; ++z)
        for (int x = 0; x < cells; ++x)
            if (open[hEdge(x, z)])
                door({(x + 0.5f) * kCell, 1, z * kCell}, {kCell - 0.2f, 2, 0.1f});
    for (int z = 0; z < cells; ++z)
        for (int x = 1; x < cells; ++x)
            if (open[vEdge(x, z)])
                door({x * kCell, 1, (z + 0.5f) * kCell}, {0.1f, 2, kCell - 0.2f});
}
// One opening in this many has a door: some forty in a 40 × 40-cell maze with loops.
constexpr int kDoorEvery = 45;

struct Geometry {
    Geometry(int cells, int loops) : scene("maze") {
        Maze(scene, cells, loops);
        scene.Load();
        NavWorld::CollectGeometry(scene, geometry);
    }
    Scene scene;
    NavGeometry geometry;
};

// The middle of maze cell (x, z).
glm::vec3 CellCentre(int x, int z) { return {(x + 0.5f) * kCell, 0, (z + 0.5f) * kCell}; }

void BM_BuildMaze40x40(benchmark::State& state) {
    Geometry g(40, static_cast<int>(state.range(0)));
    NavBuildSettings settings;
    for (auto _ : state) {
        NavMesh mesh;
        std::string error;
        if (!mesh.Build(g.geometry, settings, error) || mesh.polyCount() == 0) {
            bench::Fail(state, error.empty() ? "a mesh without polygons" : error);
            break;
        }
        state.counters["polys"] = mesh.polyCount();
    }
    state.SetLabel(std::to_string(g.geometry.boxes.size()) + " boxes");
}
BENCHMARK(BM_BuildMaze40x40)->Arg(15)->Arg(0)->Unit(benchmark::kMillisecond);

// From one corner to the other, the worst case: a plain search visits most of the maze.
// Arguments: cells a side; percent of loops; 0 for the mesh's own search, 1 for Detour's, for
// comparison. A path that stops short of the far corner fails.
void BM_PathAcrossMaze(benchmark::State& state) {
    const int cells = static_cast<int>(state.range(0));
    Geometry g(cells, static_cast<int>(state.range(1)));
    NavMesh mesh;
    std::string error;
    mesh.Build(g.geometry, NavBuildSettings{}, error);
    std::vector<glm::vec3> corners;
    const glm::vec3 from = CellCentre(0, 0), to = CellCentre(cells - 1, cells - 1);
    const bool detour = state.range(2) != 0;
    bool found = true, reached = true;
    for (auto _ : state)
        found = found && (detour ? mesh.FindPathWithDetour(from, to, corners, &reached)
                                 : mesh.FindPath(from, to, corners, &reached));
    state.counters["corners"] = static_cast<double>(corners.size());
    const float shortBy =
        corners.empty()
            ? 1e9f
            : glm::distance(glm::vec2(corners.back().x, corners.back().z), glm::vec2(to.x, to.z));
    if (!found || !reached || shortBy > 0.01f)
        bench::Fail(state, ("the path stops " + std::to_string(shortBy) + " m short").c_str());
}
BENCHMARK(BM_PathAcrossMaze)
    ->ArgsProduct({{40, 80}, {15, 0}, {0, 1}})
    ->ArgNames({"cells", "loops", "detour"})
    ->Unit(benchmark::kMicrosecond);

// The length of a path through its corners.
double Length(const std::vector<glm::vec3>& corners) {
    double metres = 0;
    for (size_t i = 1; i < corners.size(); ++i) metres += glm::distance(corners[i - 1], corners[i]);
    return metres;
}

// What a creature asks for most: a goal about ten cells away (five across, five down), from
// cells spread over the maze with loops (in the perfect maze a goal that near can be a
// hundred cells' walk away); the time is per query. Every path must arrive at its goal, be no
// shorter than the straight line and at most a tenth longer than Detour's own (neither search
// finds the shortest path every time: each is now and then the longer), and all of them
// together within 2 % of Detour's.
void BM_PathTenCells(benchmark::State& state) {
    Geometry g(40, static_cast<int>(state.range(0)));
    NavMesh mesh;
    std::string error;
    if (!mesh.Build(g.geometry, NavBuildSettings{}, error)) return bench::Fail(state, error);
    std::vector<std::pair<glm::vec3, glm::vec3>> trips;
    for (int z = 2; z < 35; z += 8)
        for (int x = 2; x < 35; x += 8)
            trips.emplace_back(CellCentre(x, z), CellCentre(x + 5, z + 5));
    std::vector<glm::vec3> corners;
    int64_t missed = 0;
    for (auto _ : state)
        for (auto& [from, to] : trips) {
            bool reached = false;
            missed += !mesh.FindPath(from, to, corners, &reached) || !reached;
        }
    if (missed > 0) return bench::Fail(state, std::to_string(missed) + " paths did not arrive");
    double metres = 0, detours = 0;
    for (auto& [from, to] : trips) {
        std::vector<glm::vec3> theirs;
        mesh.FindPath(from, to, corners);
        mesh.FindPathWithDetour(from, to, theirs);
        const glm::vec2 end(corners.back().x, corners.back().z);
        if (glm::distance(end, glm::vec2(to.x, to.z)) > 0.01f)
            return bench::Fail(state, "a path ends away from its goal");
        const double mine = Length(corners), detour = Length(theirs);
        if (mine < glm::distance(from, to) - 0.01 || mine > 1.1 * detour)
            return bench::Fail(state, "a path is " + std::to_string(mine) + " m long, Detour's " +
                                          std::to_string(detour));
        metres += mine;
        detours += detour;
    }
    if (metres > 1.02 * detours)
        return bench::Fail(state, "the paths are longer than Detour's by " +
                                      std::to_string(100 * (metres / detours - 1)) + " %");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * trips.size()));
    state.counters["metres"] = metres / static_cast<double>(trips.size());
    state.counters["us/query"] = benchmark::Counter(
        static_cast<double>(state.iterations() * trips.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(BM_PathTenCells)->Arg(15)->Unit(benchmark::kMicrosecond);

// Where the chased player is on frame `frame`: along the maze's middle row, 1.5 m/s, turning
// every 8 s.
glm::vec3 PlayerOnFrame(int frame) {
    const float t = static_cast<float>(frame % 960) / 60.0f;
    return CellCentre(20, 20) + glm::vec3(t < 8 ? t * 1.5f : (16 - t) * 1.5f, 0, 0);
}

// Where the `i`th of the chasing creatures starts, spread over the 40 × 40-cell maze.
glm::vec3 CreatureHome(int i) { return CellCentre(4 + (i * 7) % 32, 4 + (i * 13) % 32); }

// One frame an iteration through `frame(n)`, the creatures after the player; every 10 s they
// are put back home, caught or not, so the chase goes on. Fails when they stood still.
void Chase(benchmark::State& state, const std::vector<NavAgent*>& agents,
           const std::function<void(int)>& frame) {
    std::vector<glm::vec3> home, last(agents.size());
    for (NavAgent* a : agents) home.push_back(a->transform().position());
    double walked = 0;
    int n = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < agents.size(); ++i) last[i] = agents[i]->foot();
        frame(n++);
        for (size_t i = 0; i < agents.size(); ++i)
            walked += glm::distance(last[i], agents[i]->foot());
        if (n % 600 == 0) {
            state.PauseTiming();
            for (size_t i = 0; i < agents.size(); ++i) agents[i]->Warp(home[i]);
            state.ResumeTiming();
        }
    }
    const auto count = static_cast<double>(agents.size());
    if (state.iterations() > 60 && walked < 0.1 * count * state.iterations() / 60.0)
        bench::Fail(state, "the creatures stood still");
    state.counters["m_per_creature_s"] =
        walked * 60.0 / (count * static_cast<double>(state.iterations()));
}

// `range(0)` creatures spread over a 40 × 40-cell maze with loops, each chasing the player as
// a chasing creature does: a new destination every frame at the player's place, the player
// walking slowly to and fro, then the navigation step alone. Per frame; for the whole frame,
// see BM_ChasingCreaturesFrame.
void BM_ChasingCreatures(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    const int count = static_cast<int>(state.range(0));
    Scene scene("maze");
    Maze(scene, 40, 15);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        Object& o = scene.CreateObject("Creature" + std::to_string(i));
        o.transform.localPosition = CreatureHome(i);
        agents.push_back(&o.AddComponent<NavAgent>());
    }
    scene.Load();
    NavWorld& world = NavWorld::Of(scene);
    world.Build(scene);
    if (!world.mesh()) return bench::Fail(state, "the maze has no navigation mesh");
    Chase(state, agents, [&](int n) {
        const glm::vec3 player = PlayerOnFrame(n);
        for (NavAgent* a : agents) a->SetDestination(player);
        world.MoveAgents(1.0f / 60.0f);
    });
    state.SetLabel("navigation step");
    Log::SetStderrEnabled(true);
}
BENCHMARK(BM_ChasingCreatures)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

// What a chasing creature does each frame: heads for where the player is.
struct Chaser : Component {
    Ref<Object> player;
    NavAgent* agent = nullptr;
    void OnStart() { agent = object().GetComponent<NavAgent>(); }
    void OnFrame() { agent->SetDestination(player->transform.position()); }
};

// The same chase as the game plays it: a whole headless frame of the game's App (input, UI,
// each creature's OnFrame setting its destination, the physics steps with the creatures'
// trigger capsules, the navigation step, the platform), per frame.
void BM_ChasingCreaturesFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto app = bench::HeadlessGame();
    app->RegisterScene("chase", [count](Scene& s) {
        Maze(s, 40, 15);
        Object& player = s.CreateObject("Player");
        player.transform.localPosition = PlayerOnFrame(0);
        for (int i = 0; i < count; ++i) {
            Object& o = s.CreateObject("Creature" + std::to_string(i));
            o.transform.localPosition = CreatureHome(i);
            o.AddComponent<CapsuleCollider>().isTrigger = true;
            o.AddComponent<NavAgent>();
            o.AddComponent<Chaser>().player.Reset(&player);
        }
    });
    if (!app->LoadNow("chase")) return bench::Fail(state, "the maze did not load");
    if (!NavWorld::Of(*app->scene()).mesh())
        return bench::Fail(state, "the maze has no navigation mesh");
    Object& player = *app->scene()->Find("/Player");
    const std::vector<NavAgent*> agents = app->scene()->FindComponents<NavAgent>();
    if (static_cast<int>(agents.size()) != count) return bench::Fail(state, "creatures missing");
    Chase(state, agents, [&](int n) {
        player.transform.localPosition = PlayerOnFrame(n);
        app->Frame(1.0 / 60.0);
    });
    state.SetLabel("whole frame");
}
BENCHMARK(BM_ChasingCreaturesFrame)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

// The first level's size: loading a 20 × 20-cell maze scene, its navigation mesh included.
void BM_LoadLevelMaze20x20(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    App app;
    app.AddSystem(std::make_shared<NavigationSystem>());
    app.RegisterScene("maze", [](Scene& s) { Maze(s, 20, 15); });
    for (auto _ : state) {
        if (!app.LoadNow("maze")) bench::Fail(state, "the maze did not load");
        const NavMesh* mesh = NavWorld::Of(*app.scene()).mesh();
        if (!mesh) bench::Fail(state, "the maze has no navigation mesh");
        state.counters["polys"] = mesh ? mesh->polyCount() : 0;
    }
    Log::SetStderrEnabled(true);
}
BENCHMARK(BM_LoadLevelMaze20x20)->Unit(benchmark::kMillisecond);
// A door opening or shutting in a 40 × 40-cell maze with its forty-odd doors, per toggle: every
// door read, one doorway's polygons flagged, no rebuild (for that, see BM_BuildMaze40x40).
// Argument 1 adds the creature walking across the maze through that door, which plans again
// when it shuts (an open door is in the way of no one).
void BM_DoorToggleMaze40x40(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    Scene scene("maze");
    Maze(scene, 40, 15, kDoorEvery);
    Object& creature = scene.CreateObject("Creature");
    creature.transform.localPosition = CellCentre(0, 0);
    NavAgent& agent = creature.AddComponent<NavAgent>();
    scene.Load();
    NavWorld& world = NavWorld::Of(scene);
    world.Build(scene);
    const NavMesh* mesh = world.mesh();
    if (!mesh || world.doorCount() == 0) {
        bench::Fail(state, "the maze has no doors");
        return;
    }
    for (int i = 0; i < world.doorCount(); ++i) world.door(i)->isTrigger = true;
    world.UpdateDoors();
    const glm::vec3 goal = CellCentre(39, 39);
    agent.SetDestination(goal);
    int door = -1;  // the first door on the creature's way
    const auto& c = agent.corners();
    for (size_t k = 1; k < c.size() && door < 0; ++k)
        for (int i = 0; i < world.doorCount() && door < 0; ++i)
            if (mesh->DoorwayCrosses(i, c[k - 1], c[k])) door = i;
    if (door < 0) {
        bench::Fail(state, "no door on the way across");
        return;
    }
    BoxCollider& leaf = *world.door(door);
    const bool walking = state.range(0) != 0;
    if (!walking) agent.ResetPath();
    int64_t changed = 0;
    for (auto _ : state) {
        if (walking) {
            state.PauseTiming();
            leaf.isTrigger = true;
            world.UpdateDoors();
            agent.SetDestination(goal);
            state.ResumeTiming();
            leaf.isTrigger = false;
        } else {
            leaf.isTrigger = !leaf.isTrigger;
        }
        changed += world.UpdateDoors();
    }
    // Every toggle changed its one doorway, and the mesh ends as the door stands.
    if (changed != state.iterations())
        return bench::Fail(state, std::to_string(changed) + " doorway changes in " +
                                      std::to_string(state.iterations()) + " toggles");
    if (mesh->doorwayOpen(door) != leaf.isTrigger)
        return bench::Fail(state, "the doorway does not stand as its door");
    state.counters["doors"] = world.doorCount();
    state.counters["doorway polys"] = static_cast<double>(mesh->doorwayPolys(door).size());
    Log::SetStderrEnabled(true);
}
BENCHMARK(BM_DoorToggleMaze40x40)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("walking")
    ->Unit(benchmark::kMicrosecond);

// The full rebuild a toggle saves: the same maze's mesh, doorways and all.
void BM_BuildMaze40x40WithDoors(benchmark::State& state) {
    Scene scene("maze");
    Maze(scene, 40, 15, kDoorEvery);
    scene.Load();
    NavGeometry g;
    NavWorld::CollectGeometry(scene, g);
    for (auto _ : state) {
        NavMesh mesh;
        std::string error;
        if (!mesh.Build(g, NavBuildSettings{}, error) || mesh.polyCount() == 0 ||
            mesh.doorwayCount() != static_cast<int>(g.doorways.size())) {
            bench::Fail(state, error.empty() ? "a mesh without its polygons or doorways" : error);
            break;
        }
        state.counters["polys"] = mesh.polyCount();
    }
    state.counters["doors"] = static_cast<double>(g.doorways.size());
    if (g.doorways.empty()) bench::Fail(state, "the maze has no doors");
}
BENCHMARK(BM_BuildMaze40x40WithDoors)->Unit(benchmark::kMillisecond);
}  // namespace

KARANLIK_BENCH_MAIN();
