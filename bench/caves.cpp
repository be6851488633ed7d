// The caves' cost: one headless frame with the creature chasing the player along its own tunnel
// or chamber, and loading each cave with its navigation mesh.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include "app/setup.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_world.h"
#include "engine/platform/prefs.h"
#include "game/enemies/takipsl3.h"

namespace {

struct Cave {
    const char* scene;
    glm::vec3 offset;  // where the player stands from the creature's home: inside its radius
};
constexpr Cave kCaves[] = {{"magara", {7.0f, 0, 0.5f}}, {"magara2", {-3.0f, 0, 5.0f}}};

void BM_CaveFrameChasing(benchmark::State& state) {
    const Cave& cave = kCaves[state.range(0)];
    eng::Log::SetStderrEnabled(false);
    eng::Prefs::OpenInMemory();
    auto app = karanlik::MakeGameApp();
    if (!app->LoadNow(cave.scene)) return state.SkipWithError("the cave did not load");
    state.SetLabel(cave.scene);
    auto* creature = app->scene()->FindComponent<game::takipsl3>();
    if (!creature) return state.SkipWithError("no chasing creature");
    auto* agent = creature->object().GetComponent<eng::NavAgent>();
    eng::Object* player = app->scene()->Find("/Player");
    app->Frame(1.0 / 60.0);
    const glm::vec3 home = creature->transform().position();
    player->transform.SetPosition(home + cave.offset);
    int chasing = 0, frames = 0;
    for (auto _ : state) {
        app->Frame(1.0 / 60.0);
        chasing += creature->yaklasti;
        ++frames;
        if (glm::distance(creature->transform().position(), player->transform.position()) < 4.0f) {
            state.PauseTiming();
            agent->Warp(home);
            state.ResumeTiming();
        }
    }
    state.counters["chasing"] = frames ? static_cast<double>(chasing) / frames : 0;
    if (frames > 0 && chasing == 0) state.SkipWithError("the creature never chased");
}
BENCHMARK(BM_CaveFrameChasing)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_CaveLoad(benchmark::State& state) {
    const Cave& cave = kCaves[state.range(0)];
    eng::Log::SetStderrEnabled(false);
    eng::Prefs::OpenInMemory();
    auto app = karanlik::MakeGameApp();
    state.SetLabel(cave.scene);
    for (auto _ : state) {
        if (!app->LoadNow(cave.scene)) return state.SkipWithError("the cave did not load");
        if (!eng::NavWorld::Of(*app->scene()).mesh())
            return state.SkipWithError("no navigation mesh");
    }
}
BENCHMARK(BM_CaveLoad)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
