#include "engine/physics/physics.h"

#include <benchmark/benchmark.h>

#include "bench/main.h"

#include <cmath>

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
// `fixed`: marked as a layout marks its walls; otherwise as game code makes them.
void WallScene(Scene& s, bool fixed) {
    Object& floor = s.CreateObject("Floor");
    floor.transform.localPosition = {50, -0.5f, 40};
    auto& ground = floor.AddComponent<BoxCollider>();
    ground.size = {104, 1, 84};
    ground.fixedInPlace = fixed;
    for (int i = 0; i < 500; ++i) {
        Object& w = s.CreateObject("Wall" + std::to_string(i));
        const bool alongX = i % 2 == 0;
        w.transform.localPosition = {4.0f * (i % 25) + 2.0f, 1.5f,
                                     4.0f * (i / 25) + (alongX ? 0.0f : 2.0f)};
        auto& box = w.AddComponent<BoxCollider>();
        box.size = alongX ? glm::vec3(3, 3, 0.2f) : glm::vec3(0.2f, 3, 3);
        box.fixedInPlace = fixed;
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
    explicit Fixture(bool fixed = false) {
        Log::SetStderrEnabled(false);
        app.AddSystem(physics);
        app.AddSystem(std::make_shared<NavigationSystem>());
        app.RegisterScene("walls", [fixed](Scene& s) { WallScene(s, fixed); });
        app.LoadNow("walls");
        for (int i = 0; i < 30; ++i) app.Frame(1.0 / 60.0);
        app.scene()->Find("/Creature")->GetComponent<NavAgent>()->SetDestination({80, 0, 60});
    }
    App app;
    std::shared_ptr<PhysicsSystem> physics = std::make_shared<PhysicsSystem>();
};

constexpr glm::vec3 kFar{80, 0, 60}, kNear{20, 0, 20};

// What a frame of the scene costs: App::Frame with its physics steps (1/60 s frames, 0.02 s
// steps: most frames step once) and the agent walking to and fro through the navigation pass.
void BM_Frame500Walls(benchmark::State& state) {
    Fixture f(state.range(0) != 0);
    Scene& s = *f.app.scene();
    Object& player = *s.Find("/Player");
    NavAgent& agent = *s.Find("/Creature")->GetComponent<NavAgent>();
    bool far = true;
    float walked = 0;
    for (auto _ : state) {
        const glm::vec3 before = agent.foot();
        f.app.Frame(1.0 / 60.0);
        walked += glm::distance(before, agent.foot());
        if (!agent.hasPath()) {
            far = !far;
            agent.SetDestination(far ? kFar : kNear);
        }
    }
    // The player stands on the floor, and the agent kept walking at its speed.
    const float expected = agent.speed * static_cast<float>(state.iterations()) / 60.0f;
    if (std::abs(player.transform.position().y - 0.9f) > 0.05f)
        bench::Fail(state, "the player fell through the floor");
    else if (state.iterations() > 100 && walked < 0.5f * expected)
        bench::Fail(state, "the agent stopped walking");
    state.counters["walked_m"] = walked;
}
BENCHMARK(BM_Frame500Walls)->ArgName("fixed")->Arg(0)->Arg(1);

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
    if (std::abs(player.transform.position().y - start.y) > 0.05f)
        bench::Fail(state, "the player fell through the floor");
}
BENCHMARK(BM_PhysicsStep500Walls);

// Once a frame the static colliders are re-read from their transforms (animated doors).
void BM_SyncStatics500Walls(benchmark::State& state) {
    Fixture f;
    PhysicsWorld& w = PhysicsWorld::Of(*f.app.scene());
    Object& wall = *f.app.scene()->Find("/Wall6");
    const glm::vec3 at = wall.transform.localPosition;
    int n = 0;
    for (auto _ : state) {
        // One wall moves now and then (a door swinging), the others stand.
        if (++n % 16 == 0) wall.transform.localPosition = at + glm::vec3(0, 0, (n / 16) % 2);
        w.SyncStatics();
    }
    RaycastHit hit;
    wall.transform.localPosition = at + glm::vec3(0, 0, 0.5f);
    w.SyncStatics();
    if (!w.Raycast(at + glm::vec3(0, 0, -2), {0, 0, 1}, 4, hit) || hit.object.get() != &wall ||
        std::abs(hit.point.z - (at.z + 0.4f)) > 1e-3f)
        bench::Fail(state, "a moved wall was not re-read");
}
BENCHMARK(BM_SyncStatics500Walls);

void BM_Raycast500Walls(benchmark::State& state) {
    Fixture f;
    RaycastHit hit;
    int hits = 0;
    for (auto _ : state) hits += Physics::Raycast({1, 1.5f, 1}, {1, 0, 0.7f}, 200.0f, hit);
    if (hits != static_cast<int>(state.iterations()) || hit.distance > 20.0f)
        bench::Fail(state, "the ray missed the walls");
}
BENCHMARK(BM_Raycast500Walls);
}  // namespace

KARANLIK_BENCH_MAIN();
