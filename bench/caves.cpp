// The caves' cost: one headless frame with the creature chasing the player along its own tunnel
// or chamber, and loading each cave with its navigation mesh.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include "bench/headless.h"
#include "engine/nav/nav_world.h"

namespace {

struct Cave {
    const char* scene;
    glm::vec3 offset;  // where the player stands from the creature's home: inside its radius
};
constexpr Cave kCaves[] = {{"magara", {7.0f, 0, 0.5f}}, {"magara2", {-3.0f, 0, 5.0f}}};

void BM_CaveFrameChasing(benchmark::State& state) {
    const Cave& cave = kCaves[state.range(0)];
    auto app = bench::HeadlessGame();
    if (!app->LoadNow(cave.scene)) return bench::Fail(state, "the cave did not load");
    state.SetLabel(cave.scene);
    bench::ChaseFrames(state, *app, cave.offset, 4.0f);
}
BENCHMARK(BM_CaveFrameChasing)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CaveLoad(benchmark::State& state) {
    const Cave& cave = kCaves[state.range(0)];
    auto app = bench::HeadlessGame();
    state.SetLabel(cave.scene);
    for (auto _ : state) {
        if (!app->LoadNow(cave.scene)) return bench::Fail(state, "the cave did not load");
        if (!eng::NavWorld::Of(*app->scene()).mesh())
            return bench::Fail(state, "no navigation mesh");
    }
}
BENCHMARK(BM_CaveLoad)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

KARANLIK_BENCH_MAIN();
