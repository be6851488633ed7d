#pragma once
// What the level benchmarks share: the game without a window, and a chase played frame by frame.
#include <benchmark/benchmark.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "app/setup.h"
#include "bench/main.h"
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
/// the creature comes within `caught` metres it is put back home, so the chase goes on. Fails
/// unless the creature chased, and walked while it did.
inline void ChaseFrames(benchmark::State& state, eng::App& app, glm::vec3 offset, float caught) {
    auto* creature = app.scene()->FindComponent<game::takipsl3>();
    if (!creature) return Fail(state, "no chasing creature");
    auto* agent = creature->object().GetComponent<eng::NavAgent>();
    eng::Object* player = app.scene()->Find("/Player");
    if (!agent || !player) return Fail(state, "no creature's agent or no player");
    app.Frame(1.0 / 60.0);
    const glm::vec3 home = creature->transform().position();
    player->transform.SetPosition(home + offset);
    int chasing = 0, frames = 0;
    double walked = 0;
    for (auto _ : state) {
        const glm::vec3 before = agent->foot();
        app.Frame(1.0 / 60.0);
        chasing += creature->yaklasti;
        ++frames;
        walked += glm::distance(before, agent->foot());
        if (glm::distance(creature->transform().position(), player->transform.position()) <
            caught) {
            state.PauseTiming();
            agent->Warp(home);
            state.ResumeTiming();
        }
    }
    const double chaseSeconds = chasing / 60.0;
    state.counters["chasing"] = frames ? static_cast<double>(chasing) / frames : 0;
    state.counters["walked_m_per_s"] = chaseSeconds > 0 ? walked / chaseSeconds : 0;
    if (frames > 0 && chasing == 0) return Fail(state, "the creature never chased");
    // A quarter of its speed: it starts from standing, and is put back home now and then.
    if (chasing >= 30 && walked < 0.25 * agent->speed * chaseSeconds)
        Fail(state, "the creature chased but hardly moved (" + std::to_string(walked) + " m in " +
                        std::to_string(chaseSeconds) + " s)");
}

}  // namespace bench
