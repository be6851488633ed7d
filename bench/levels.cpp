// The haunted house's and the hospital's cost: one headless frame with the creature chasing.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include "bench/headless.h"

namespace {

// The player stands inside the creature's radius, out of its reach, in the open ground the
// creature walks; whenever the creature comes close it is put back where it started.
void LevelFrameChasing(benchmark::State& state, const char* scene, glm::vec3 offset) {
    auto app = bench::HeadlessGame();
    if (!app->LoadNow(scene)) return bench::Fail(state, "the level did not load");
    bench::ChaseFrames(state, *app, offset, 4.5f);
}

void BM_GardenFrameChasing(benchmark::State& state) {
    LevelFrameChasing(state, "garden", {6.5f, 0, 0});
}
void BM_HospitalFrameChasing(benchmark::State& state) {
    LevelFrameChasing(state, "newForest", {-6.5f, 0, 0});
}
BENCHMARK(BM_GardenFrameChasing)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_HospitalFrameChasing)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

KARANLIK_BENCH_MAIN();
