// The maze level's cost: one headless frame with the creature chasing, and loading the scene
// with its navigation mesh.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <memory>

#include "bench/headless.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"
#include "engine/platform/data_dir.h"

namespace {

void BM_MazeFrameChasing(benchmark::State& state) {
    auto app = bench::HeadlessGame();
    if (!app->LoadNow("labirent")) return bench::Fail(state, "labirent did not load");
    // Inside the radius, out of reach, along the same corridor: a chase every frame.
    bench::ChaseFrames(state, *app, glm::vec3(7.5f, 0, 0), 4.5f);
}
BENCHMARK(BM_MazeFrameChasing)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Argument 0: without a data directory, the navigation mesh built at every load; 1: with one,
// loading again as a player does, the mesh taken from the cache the first load left there.
void BM_MazeLoad(benchmark::State& state) {
    eng::Log::SetStderrEnabled(false);
    const bool cached = state.range(0) != 0;
    std::unique_ptr<bench::TempDir> dir;
    if (cached) {
        dir = std::make_unique<bench::TempDir>();
        if (!*dir) return bench::Fail(state, "no temporary folder");
        eng::DataDir::Use(dir->path(), false);
    } else {
        eng::Prefs::OpenInMemory();
    }
    auto app = karanlik::MakeGameApp();
    const auto load = [&] {
        if (!app->LoadNow("labirent")) return bench::Fail(state, "labirent did not load");
        const eng::NavMesh* mesh = eng::NavWorld::Of(*app->scene()).mesh();
        if (!mesh) return bench::Fail(state, "no navigation mesh");
        if (mesh->fromCache() != cached)
            return bench::Fail(state, cached ? "the cache was not used" : "a cache was used");
    };
    if (cached) app->LoadNow("labirent");  // leaves the cache the timed loads read
    for (auto _ : state) {
        load();
        if (state.error_occurred()) break;
    }
    app.reset();
    eng::Prefs::OpenInMemory();  // the store closed before its folder goes
}
BENCHMARK(BM_MazeLoad)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("cached")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

KARANLIK_BENCH_MAIN();
