#include "engine/physics/physics.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "bench/main.h"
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

// The player's distance over the ground from `a` to `b`.
float Flat(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

// What a frame of the scene costs: App::Frame with its physics steps (1/60 s frames, 0.02 s
// steps: most frames step once), the player walking the walls' grid, turning a quarter right
// whenever a wall holds it up, and the agent walking to and fro through the navigation pass.
// Fails when the player fell, stood against a wall or the agent stopped.
void BM_Frame500Walls(benchmark::State& state) {
    Fixture f(state.range(0) != 0);
    Scene& s = *f.app.scene();
    Object& player = *s.Find("/Player");
    auto& fps = *player.GetComponent<game::FirstPersonController>();
    fps.RunAxis = {0, 1};
    fps.ForwardSpeed = 3;  // a walk: a stride or two per frame would hide the walls
    NavAgent& agent = *s.Find("/Creature")->GetComponent<NavAgent>();
    bool far = true;
    float walked = 0, strode = 0;
    int frame = 0, turns = 0;
    glm::vec3 lastCheck = player.transform.position();
    glm::vec3 lo = lastCheck, hi = lastCheck;
    for (auto _ : state) {
        const glm::vec3 before = agent.foot(), stood = player.transform.position();
        f.app.Frame(1.0 / 60.0);
        const glm::vec3 now = player.transform.position();
        walked += glm::distance(before, agent.foot());
        strode += Flat(stood, now);
        lo = glm::min(lo, now);
        hi = glm::max(hi, now);
        if (!agent.hasPath()) {
            far = !far;
            agent.SetDestination(far ? kFar : kNear);
        }
        // Four times a second: less than half the way it should have come means a wall; near
        // the floor's edge, where the grid has none, it turns about.
        if (++frame % 15 == 0) {
            const bool edge = now.x < 0 || now.x > 100 || now.z < 0 || now.z > 80;
            if (edge || Flat(lastCheck, now) < 0.5f * fps.ForwardSpeed * 0.25f) {
                const glm::vec3 in = glm::vec3(50, now.y, 40) - now;
                const float degrees = edge ? glm::degrees(std::atan2(in.x, in.z))
                                           : player.transform.eulerAngles().y + 90;
                player.transform.SetLocalEulerAngles({0, degrees, 0});
                ++turns;
            }
            lastCheck = now;
        }
    }
    // The player stands on the floor and kept walking, round more than one cell; the agent
    // kept walking at its speed.
    const float seconds = static_cast<float>(state.iterations()) / 60.0f;
    const float expected = agent.speed * seconds;
    if (std::abs(player.transform.position().y - 0.9f) > 0.05f)
        bench::Fail(state, "the player fell through the floor");
    else if (state.iterations() > 100 && strode < 0.5f * fps.ForwardSpeed * seconds)
        bench::Fail(state, "the player stood still (" + std::to_string(strode) + " m in " +
                               std::to_string(seconds) + " s)");
    else if (state.iterations() > 600 && std::max(hi.x - lo.x, hi.z - lo.z) < 4.0f)
        bench::Fail(state, "the player kept to one cell");
    else if (state.iterations() > 100 && walked < 0.5f * expected)
        bench::Fail(state, "the agent stopped walking");
    state.counters["walked_m"] = walked;
    state.counters["player_m"] = strode;
    state.counters["turns"] = turns;
}
BENCHMARK(BM_Frame500Walls)->ArgName("fixed")->Arg(0)->Arg(1);

// The physics step alone, the player walking the same stretch into a wall and back to its
// start every 200 steps. Fails when the player fell or did not get away from the start.
void BM_PhysicsStep500Walls(benchmark::State& state) {
    Fixture f;
    Scene& s = *f.app.scene();
    Object& player = *s.Find("/Player");
    const glm::vec3 start = player.transform.position();
    int n = 0, stretches = 0;
    float farthest = 0;
    for (auto _ : state) {
        s.RunPhysicsHooks();
        f.physics->PhysicsStep(s);
        if (++n % 200 == 0) {  // keep walking the same stretch
            farthest += Flat(start, player.transform.position());
            ++stretches;
            player.transform.SetPosition(start);
        }
    }
    if (std::abs(player.transform.position().y - start.y) > 0.05f)
        bench::Fail(state, "the player fell through the floor");
    else if (stretches > 0 && farthest / static_cast<float>(stretches) < 1.0f)
        bench::Fail(state, "the player did not walk");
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
