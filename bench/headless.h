#pragma once
// What the level benchmarks share: the game without a window, and a chase played frame by frame.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <memory>

#include "app/setup.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_agent.h"
#include "engine/platform/prefs.h"
#include "game/enemies/takipsl3.h"

namespace bench {

/// The whole game without a window, its log quiet and its preferences in memory.
inline std::unique_ptr<eng::App> HeadlessGame() {
    eng::Log::SetStderrEnabled(false);
    eng::Prefs::OpenInMemory();
    return karanlik::MakeGameApp();
}

/// One headless frame per iteration of the loaded level, its chasing creature after the player,
/// who stands `offset` from the creature's home: inside its radius, out of its reach. Whenever
/// the creature comes within `caught` metres it is put back home, so the chase goes on.
inline void ChaseFrames(benchmark::State& state, eng::App& app, glm::vec3 offset, float caught) {
    auto* creature = app.scene()->FindComponent<game::takipsl3>();
    if (!creature) return state.SkipWithError("no chasing creature");
    auto* agent = creature->object().GetComponent<eng::NavAgent>();
    eng::Object* player = app.scene()->Find("/Player");
    app.Frame(1.0 / 60.0);
    const glm::vec3 home = creature->transform().position();
    player->transform.SetPosition(home + offset);
    int chasing = 0, frames = 0;
    for (auto _ : state) {
        app.Frame(1.0 / 60.0);
        chasing += creature->yaklasti;
        ++frames;
        if (glm::distance(creature->transform().position(), player->transform.position()) <
            caught) {
            state.PauseTiming();
            agent->Warp(home);
            state.ResumeTiming();
        }
    }
    state.counters["chasing"] = frames ? static_cast<double>(chasing) / frames : 0;
    if (frames > 0 && chasing == 0) state.SkipWithError("the creature never chased");
}

}  // namespace bench
