#include "engine/physics/physics.h"

#include <benchmark/benchmark.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/world.h"
#include "game/player/FirstPersonController.h"

using namespace eng;

namespace {
// 500 walls in a 25 × 20 grid of 4 m cells, a floor, the player and one walking agent.
void WallScene(Scene& s) {
    Object& floor = s.CreateObject("Floor");
    floor.transform.localPosition = {50, -0.5f, 40};
    floor.AddComponent<BoxCollider>().size = {104, 1, 84};
    for (int i = 0; i < 500; ++i) {
        Object& w = s.CreateObject("Wall" + std::to_string(i));
        const bool alongX = i % 2 == 0;
        w.transform.localPosition = {4.0f * (i % 25) + 2.0f, 1.5f,
                                     4.0f * (i / 25) + (alongX ? 0.0f : 2.0f)};
        w.AddComponent<BoxCollider>().size = alongX ? glm::vec3(3, 3, 0.2f) : glm::vec3(0.2f, 3, 3);
    }
    Object& p = s.CreateObject("Player");
    p.transform.localPosition = {2.0f, 0.9f, 2.0f};
    auto& cap = p.AddComponent<CapsuleCollider>();
    cap.radius = 0.4f;
    cap.height = 1.8f;
    p.AddComponent<Body>();
    auto& fps = p.AddComponent<game::FirstPersonController>();
    fps.XSensitivity = fps.YSensitivity = 1.0f;
    fps.RunAxis = {0.3f, 1.0f};
    Object& a = s.CreateObject("Creature");
    a.transform.localPosition = {20.0f, 1.0f, 20.0f};
    a.AddComponent<CapsuleCollider>().isTrigger = true;
    a.AddComponent<NavAgent>();
}

struct Fixture {
    Fixture() {
        Log::SetStderrEnabled(false);
        app.AddSystem(physics);
        app.AddSystem(std::make_shared<NavigationSystem>());
        app.RegisterScene("walls", WallScene);
        app.LoadNow("walls");
        for (int i = 0; i < 30; ++i) app.Frame(1.0 / 60.0);
        app.scene()->Find("/Creature")->GetComponent<NavAgent>()->SetDestination({80, 0, 60});
    }
    App app;
    std::shared_ptr<PhysicsSystem> physics = std::make_shared<PhysicsSystem>();
};

void BM_PhysicsStep500Walls(benchmark::State& state) {
    Fixture f;
    Scene& s = *f.app.scene();
    Object& player = *s.Find("/Player");
    const glm::vec3 start = player.transform.position();
    int n = 0;
    for (auto _ : state) {
        s.RunPhysicsHooks();
        f.physics->PhysicsStep(s);
        if (++n % 200 == 0) player.transform.SetPosition(start);  // keep walking the same stretch
    }
}
BENCHMARK(BM_PhysicsStep500Walls);

// Once a frame the static colliders are re-read from their transforms (animated doors).
void BM_SyncStatics500Walls(benchmark::State& state) {
    Fixture f;
    PhysicsWorld& w = PhysicsWorld::Of(*f.app.scene());
    for (auto _ : state) w.SyncStatics();
}
BENCHMARK(BM_SyncStatics500Walls);

void BM_Raycast500Walls(benchmark::State& state) {
    Fixture f;
    RaycastHit hit;
    for (auto _ : state)
        benchmark::DoNotOptimize(Physics::Raycast({1, 1.5f, 1}, {1, 0, 0.7f}, 200.0f, hit));
}
BENCHMARK(BM_Raycast500Walls);
}  // namespace

BENCHMARK_MAIN();
