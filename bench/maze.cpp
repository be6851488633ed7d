// The maze level's cost: one headless frame with the creature chasing, and loading the scene
// with its navigation mesh.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>

#include "app/setup.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "game/enemies/takipsl3.h"

namespace {

std::unique_ptr<eng::App> LevelApp() {
    eng::Log::SetStderrEnabled(false);
    eng::Prefs::OpenInMemory();
    auto app = karanlik::MakeGameApp();
    if (!app->LoadNow("labirent")) return nullptr;
    return app;
}

void BM_MazeFrameChasing(benchmark::State& state) {
    auto app = LevelApp();
    if (!app) return state.SkipWithError("labirent did not load");
    auto* creature = app->scene()->FindComponent<game::takipsl3>();
    eng::Object* player = app->scene()->Find("/Player");
    // Into the radius, out of reach: the creature chases every frame.
    app->Frame(1.0 / 60.0);
    const glm::vec3 c = creature->transform().position();
    player->transform.SetPosition(c + glm::vec3(0, 0, 2.5f * 2));
    for (int i = 0; i < 5; ++i) app->Frame(1.0 / 60.0);
    for (auto _ : state) {
        app->Frame(1.0 / 60.0);
        // Keep the player inside the radius but out of reach, whatever the chase did.
        if (glm::distance(creature->transform().position(), player->transform.position()) < 4.0f) {
            state.PauseTiming();
            app = LevelApp();
            creature = app->scene()->FindComponent<game::takipsl3>();
            player = app->scene()->Find("/Player");
            app->Frame(1.0 / 60.0);
            player->transform.SetPosition(creature->transform().position() + glm::vec3(0, 0, 5));
            state.ResumeTiming();
        }
    }
    state.counters["chasing"] = creature->yaklasti;
}
BENCHMARK(BM_MazeFrameChasing)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_MazeLoad(benchmark::State& state) {
    eng::Log::SetStderrEnabled(false);
    eng::Prefs::OpenInMemory();
    auto app = karanlik::MakeGameApp();
    for (auto _ : state) {
        if (!app->LoadNow("labirent")) return state.SkipWithError("labirent did not load");
    }
}
BENCHMARK(BM_MazeLoad)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
