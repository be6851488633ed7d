// The maze level's cost: one headless frame with the creature chasing, and loading the scene
// with its navigation mesh.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <glm/glm.hpp>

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
    std::filesystem::path dir;
    if (cached) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "karanlik-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return bench::Fail(state, "no temporary folder");
        dir = pattern;
        eng::DataDir::Use(dir, false);
    } else {
        eng::Prefs::OpenInMemory();
    }
    auto app = karanlik::MakeGameApp();
    if (cached && !app->LoadNow("labirent")) bench::Fail(state, "labirent did not load");
    for (auto _ : state) {
        if (!app->LoadNow("labirent")) return bench::Fail(state, "labirent did not load");
        const eng::NavMesh* mesh = eng::NavWorld::Of(*app->scene()).mesh();
        if (!mesh) return bench::Fail(state, "no navigation mesh");
        if (mesh->fromCache() != cached)
            return bench::Fail(state, cached ? "the cache was not used" : "a cache was used");
    }
    app.reset();
    if (cached) {
        eng::Prefs::OpenInMemory();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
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
