// The haunted house's and the hospital's cost: one headless frame with the creature chasing.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include "app/setup.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/platform/prefs.h"
#include "game/enemies/takipsl3.h"

namespace {

// The player stands inside the creature's radius, out of its reach, in the open ground the
// creature walks; whenever the creature comes close it is put back where it started.
void LevelFrameChasing(benchmark::State& state, const char* scene, glm::vec3 offset) {
    eng::Log::SetStderrEnabled(false);
    eng::Prefs::OpenInMemory();
    auto app = karanlik::MakeGameApp();
    if (!app->LoadNow(scene)) return state.SkipWithError("the level did not load");
    auto* creature = app->scene()->FindComponent<game::takipsl3>();
    if (!creature) return state.SkipWithError("no chasing creature");
    auto* agent = creature->object().GetComponent<eng::NavAgent>();
    eng::Object* player = app->scene()->Find("/Player");
    app->Frame(1.0 / 60.0);
    const glm::vec3 home = creature->transform().position();
    player->transform.SetPosition(home + offset);
    int chasing = 0, frames = 0;
    for (auto _ : state) {
        app->Frame(1.0 / 60.0);
        chasing += creature->yaklasti;
        ++frames;
        if (glm::distance(creature->transform().position(), player->transform.position()) < 4.5f) {
            state.PauseTiming();
            agent->Warp(home);
            state.ResumeTiming();
        }
    }
    state.counters["chasing"] = frames ? static_cast<double>(chasing) / frames : 0;
    if (frames > 0 && chasing == 0) state.SkipWithError("the creature never chased");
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

BENCHMARK_MAIN();
