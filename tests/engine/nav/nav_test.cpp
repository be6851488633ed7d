#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <random>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/scene/visual.h"
#include "tests/engine/nav/nav_scene.h"
#include "tests/fresh_start.h"
#include "tests/test_support.h"

using namespace eng;

namespace {
constexpr double kOneFrame = 1.0 / 60.0;

void Block(Scene& s, const std::string& name, glm::vec3 pos, glm::vec3 size) {
    Object& o = s.CreateObject(name);
    o.transform.localPosition = pos;
    o.AddComponent<BoxCollider>().size = size;
}

class Navigation : public nav_test::NavScene {};

// A floor with a wall across the middle that leaves a gap at one end.
void WalledRoom(Scene& s) {
    Block(s, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    Block(s, "Wall", {-2, 1.5f, 0}, {16, 3, 0.4f});  // x from -10 to 6: the way round is at x > 6
    Object& c = s.CreateObject("Creature");
    c.transform.localPosition = {0, 1, -5};  // origin a metre above its feet
    auto& a = c.AddComponent<NavAgent>();
    a.speed = 4.0f;
}

TEST_F(Navigation, AnAgentWalksAroundAWallToAPointBehindIt) {
    Scene& s = Load(WalledRoom);
    Object& c = *s.Find("/Creature");
    NavAgent& a = *c.GetComponent<NavAgent>();
    ASSERT_TRUE(a.SetDestination({0, 0, 5}));
    EXPECT_GT(a.remainingDistance(), 14.0f) << "the path goes round the wall, not through it";
    EXPECT_GE(a.corners().size(), 3u);
    bool pastTheEnd = false;
    float fastest = 0;
    for (int i = 0; i < 60 * 15 && a.hasPath(); ++i) {
        app.Frame(kOneFrame);
        const glm::vec3 p = c.transform.position();
        if (std::abs(p.z) < 0.6f) pastTheEnd |= p.x > 6.0f;
        fastest = std::max(fastest, glm::length(a.velocity()));
        ASSERT_FALSE(std::abs(p.z) < 0.2f + 0.3f && p.x < 6.0f)
            << "walked into the wall at x " << p.x;
    }
    EXPECT_FALSE(a.hasPath());
    EXPECT_TRUE(pastTheEnd);
    EXPECT_NEAR(glm::distance(c.transform.position(), glm::vec3(0, 1, 5)), 0.0f, 0.1f);
    EXPECT_NEAR(c.transform.position().y, 1.0f, 0.15f) << "keeps its height above the floor";
    EXPECT_LE(fastest, 4.0f + 1e-3f);
    EXPECT_EQ(a.velocity(), glm::vec3(0.0f));
    ASSERT_NE(c.GetComponent<Body>(), nullptr) << "an agent moves as a kinematic body";
    EXPECT_TRUE(c.GetComponent<Body>()->kinematic);
}

// A wall across the room whose only way through is a corridor as wide as a maze's: 1.8 m
// between walls 0.2 m thick. The whole layout is shifted, so its walls meet the voxel grid
// at different places, and turned, so its boxes no longer lie along the world axes.
struct CorridorCase {
    float shift;    // metres along x and z
    float degrees;  // about y
};

void PrintTo(const CorridorCase& k, std::ostream* os) {
    *os << "shifted " << k.shift << " m, turned " << k.degrees << " degrees";
}

class NarrowCorridor : public Navigation, public ::testing::WithParamInterface<CorridorCase> {};

TEST_P(NarrowCorridor, StaysWalkableAndIsTheWayRoundTheWall) {
    const CorridorCase k = GetParam();
    Object* layout = nullptr;
    Scene& s = Load([&](Scene& s) {
        layout = &s.CreateObject("Layout");
        layout->transform.localPosition = {k.shift, 0, k.shift};
        layout->transform.localRotation =
            glm::angleAxis(glm::radians(k.degrees), glm::vec3(0, 1, 0));
        const auto box = [&](const char* name, glm::vec3 pos, glm::vec3 size) {
            Object& o = s.CreateObject(name, layout);
            o.transform.localPosition = pos;
            o.AddComponent<BoxCollider>().size = size;
        };
        box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        box("WallWest", {-2, 1.5f, 0}, {16.2f, 3, 0.2f});  // x from -10.1 to 6.1
        box("WallEast", {9, 1.5f, 0}, {2.2f, 3, 0.2f});    // x from 7.9 to 10.1
        box("SideWest", {6, 1.5f, 0}, {0.2f, 3, 4.2f});
        box("SideEast", {8, 1.5f, 0}, {0.2f, 3, 4.2f});
        Object& c = s.CreateObject("Creature", layout);
        c.transform.localPosition = {0, 0, -5};
        c.AddComponent<NavAgent>().speed = 4.0f;
    });
    Object& c = *s.Find("/Layout/Creature");
    NavAgent& a = *c.GetComponent<NavAgent>();
    const glm::vec3 goal = layout->transform.TransformPoint({0, 0, 5});
    ASSERT_TRUE(a.SetDestination(goal));
    EXPECT_GT(a.remainingDistance(), 14.0f);
    bool throughTheCorridor = false;
    for (int i = 0; i < 60 * 15 && a.hasPath(); ++i) {
        app.Frame(kOneFrame);
        const glm::vec3 p = layout->transform.InverseTransformPoint(c.transform.position());
        if (std::abs(p.z) < 0.5f) {
            throughTheCorridor = true;
            ASSERT_GT(p.x, 6.1f + 0.3f) << "brushed the corridor's west wall";
            ASSERT_LT(p.x, 7.9f - 0.3f) << "brushed the corridor's east wall";
        }
    }
    EXPECT_TRUE(throughTheCorridor);
    EXPECT_NEAR(glm::distance(c.transform.position(), goal), 0.0f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Layouts, NarrowCorridor,
                         ::testing::Values(CorridorCase{0, 0}, CorridorCase{0.07f, 0},
                                           CorridorCase{0.13f, 90}, CorridorCase{0.19f, 0},
                                           CorridorCase{0.05f, 17}));

TEST_F(Navigation, AnAgentTurnsToFaceWhereItGoes) {
    Scene& s = Load(WalledRoom);
    Object& c = *s.Find("/Creature");
    c.GetComponent<NavAgent>()->angularSpeed = 720;
    c.GetComponent<NavAgent>()->SetDestination({8, 0, -5});
    for (int i = 0; i < 30; ++i) app.Frame(kOneFrame);
    EXPECT_NEAR(c.transform.forward().x, 1.0f, 1e-2f);
}

TEST_F(Navigation, ADestinationAtTheAgentsOwnPositionStopsIt) {
    Scene& s = Load(WalledRoom);
    Object& c = *s.Find("/Creature");
    NavAgent& a = *c.GetComponent<NavAgent>();
    a.SetDestination({0, 0, 5});
    for (int i = 0; i < 30; ++i) app.Frame(kOneFrame);
    ASSERT_GT(glm::length(a.velocity()), 0.0f);
    const glm::vec3 here = c.transform.position();
    EXPECT_TRUE(a.SetDestination(here));
    EXPECT_FALSE(a.hasPath());
    EXPECT_EQ(a.remainingDistance(), 0.0f);
    for (int i = 0; i < 30; ++i) app.Frame(kOneFrame);
    EXPECT_LT(glm::distance(c.transform.position(), here), 1e-3f);
    EXPECT_EQ(a.velocity(), glm::vec3(0.0f));
}

TEST_F(Navigation, StoppingDistanceAndPausedTime) {
    Scene& s = Load(WalledRoom);
    Object& c = *s.Find("/Creature");
    NavAgent& a = *c.GetComponent<NavAgent>();
    a.stoppingDistance = 2.0f;
    a.SetDestination({8, 0, -5});
    Time::scale = 0.0f;
    for (int i = 0; i < 30; ++i) app.Frame(kOneFrame);
    EXPECT_EQ(c.transform.position(), glm::vec3(0, 1, -5))
        << "nothing moves while time stands still";
    Time::scale = 1.0f;
    for (int i = 0; i < 60 * 5; ++i) app.Frame(kOneFrame);
    EXPECT_NEAR(c.transform.position().x, 6.0f, 0.05f);
}

TEST_F(Navigation, ASceneWithoutFloorHasNoMeshAndItsAgentsStandStillWithOneWarning) {
    Scene& s = Load([](Scene& s) {
        Block(s, "Wall", {0, 1.5f, 0}, {10, 3, 0.4f});
        for (const char* n : {"A", "B"}) {
            Object& o = s.CreateObject(n);
            o.AddComponent<NavAgent>();
        }
    });
    EXPECT_EQ(NavWorld::Of(s).mesh(), nullptr);
    for (const char* n : {"/A", "/B"})
        EXPECT_FALSE(s.Find(n)->GetComponent<NavAgent>()->SetDestination({3, 0, 3}));
    for (int i = 0; i < 10; ++i) app.Frame(kOneFrame);
    EXPECT_EQ(s.Find("/A")->transform.position(), glm::vec3(0.0f));
    int warnings = 0;
    for (auto& l : Log::History())
        warnings += l.level == LogLevel::Warning && l.text.find("navigation") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

// Geometry Recast cannot voxelise within bounds (thinner than a cell, reaching past the
// engine's range, or wider than the cells a mesh may have) gets no mesh and one error saying
// why, instead of a crash or gigabytes of height field.
struct SizeCase {
    const char* what;
    glm::vec3 size;
    float cellSize;
    const char* reason;
};

class NavSize : public Navigation, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(NavSize, GeometryPastTheLimitsGetsNoMeshAndOneError) {
    const SizeCase& c = GetParam();
    app.RegisterScene("t", [&c](Scene& s) {
        Block(s, "Floor", {0, -0.5f, 0}, c.size);
        s.Extension<SceneSettings>().navCellSize = c.cellSize;
        s.CreateObject("Creature").AddComponent<NavAgent>();
    });
    ASSERT_TRUE(app.LoadNow("t"));
    app.Frame(kOneFrame);
    EXPECT_EQ(NavWorld::Of(*app.scene()).mesh(), nullptr);
    EXPECT_EQ(Log::CountErrors(), 1);
    EXPECT_TRUE(Log::Contains(c.reason));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavSize,
    ::testing::Values(
        SizeCase{"a box of no size", {0, 0, 0}, 0.25f, "narrower than one navigation cell"},
        SizeCase{"a floor 10 cm wide", {0.1f, 1, 20}, 0.25f, "narrower than one navigation cell"},
        SizeCase{"a floor 1e9 m wide", {1e9f, 1, 1e9f}, 0.25f, "from the origin; at most"},
        SizeCase{"a 100 km floor in 5 cm cells",
                 {1e5f, 1, 1e5f},
                 0.05f,
                 "2000000 by 2000000 navigation cells"},
        SizeCase{"a 2 km floor in 35 cm cells", {2000, 1, 2000}, 0.35f, "navigation cells of"}),
    test_support::CaseName<SizeCase>);

// Spans are counted where Recast would merge them: floors stacked apart are a span each per
// cell, walls standing on a floor add none, a shelf over part of it its own cells (the cell its
// far edge ends in too, as the box is voxelised). Estimated
// against a lowered limit, then built either side of it.
struct SpanCase {
    const char* what;
    std::vector<NavBox> boxes;
    double spans;      // the estimate, exactly
    double limit;      // the build's
    const char* past;  // the object named, or "" when it builds
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.what; }

class NavSpans : public ::testing::TestWithParam<SpanCase> {};

TEST_P(NavSpans, AreEstimatedAsRecastStacksThemAndBoundTheBuild) {
    const SpanCase& c = GetParam();
    NavGeometry g;
    for (size_t i = 0; i < c.boxes.size(); ++i) {
        g.boxes.push_back(c.boxes[i]);
        g.AddedFrom([i] { return "/Part" + std::to_string(i + 1); });
    }
    const NavBuildSettings settings;
    long long past = -1;
    bool triangle = true;
    EXPECT_DOUBLE_EQ(NavMesh::EstimateSpans(g, settings, c.limit, past, triangle), c.spans);
    const std::string why = NavMesh::CheckSize(g, settings, c.limit);
    NavMesh mesh;
    mesh.SetSpanLimit(c.limit);
    std::string error;
    const bool built = mesh.Build(g, settings, error);
    if (*c.past) {
        EXPECT_EQ(
            why.rfind(std::string("object ") + c.past + " takes the navigation height field", 0),
            0u)
            << why;
        EXPECT_FALSE(built);
        EXPECT_EQ(error, why);
    } else {
        EXPECT_EQ(why, "");
        EXPECT_TRUE(built) << error;
    }
}

NavBox Slab(float y, float side = 20.0f) { return {{0, y, 0}, {side, y + 0.2f, side}}; }

INSTANTIATE_TEST_SUITE_P(
    Cases, NavSpans,
    ::testing::Values(
        // 20 m: 80 × 80 cells of 0.25 m.
        SpanCase{"one floor", {Slab(0)}, 6400, 6400, ""},
        SpanCase{"three floors 2.5 m apart", {Slab(0), Slab(2.5f), Slab(5)}, 19200, 20000, ""},
        SpanCase{"three floors past a limit of two",
                 {Slab(0), Slab(2.5f), Slab(5)},
                 19200,
                 12800,
                 "/Part3"},
        SpanCase{"walls standing on the floor add none",
                 {Slab(0), {{0, 0.2f, 0}, {20, 3, 0.5f}}, {{0, 0.2f, 19.5f}, {20, 3, 20}}},
                 6400,
                 6400,
                 ""},
        SpanCase{"a shelf over part of the floor adds its cells",
                 {Slab(0), {{0, 1.5f, 0}, {5, 1.6f, 20}}},
                 6400 + 21 * 80,
                 8100,
                 ""}),
    test_support::CaseName<SpanCase>);

// A floor and, standing on it, a block three metres tall whose top no agent can climb to: the
// mesh keeps the floor each point can walk to, or all of it without points or with none of
// them near any floor.
struct ReachCase {
    const char* what;
    std::vector<glm::vec3> from;
    bool floor, top;  // whether each is kept
};

void PrintTo(const ReachCase& c, std::ostream* os) { *os << c.what; }

class NavReach : public ::testing::TestWithParam<ReachCase> {};

TEST_P(NavReach, KeepsTheFloorItsPointsCanWalkTo) {
    const ReachCase& c = GetParam();
    NavGeometry g;
    g.boxes.push_back({{-10, -1, -10}, {10, 0, 10}});
    g.boxes.push_back({{3, 0, -2}, {7, 3, 2}});
    g.reachableFrom = c.from;
    NavMesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.Build(g, NavBuildSettings{}, error)) << error;
    glm::vec3 at;
    EXPECT_EQ(mesh.NearestPoint({-5, 0, 5}, 0.5f, at), c.floor);
    EXPECT_EQ(mesh.NearestPoint({5, 3, 0}, 0.5f, at), c.top);
    if (c.floor) {  // all the way round the block
        std::vector<glm::vec3> corners;
        bool reached = false;
        EXPECT_TRUE(mesh.FindPath({0, 0, 0}, {9, 0, 0}, corners, &reached));
        EXPECT_TRUE(reached);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NavReach,
    ::testing::Values(ReachCase{"no points", {}, true, true},
                      ReachCase{"a point on the floor", {{-5, 0, -5}}, true, false},
                      ReachCase{"a point a metre above the floor", {{-5, 1, -5}}, true, false},
                      ReachCase{"a point beside the block", {{2.5f, 0, 0}}, true, false},
                      ReachCase{"a point on the block", {{5, 3, 0}}, false, true},
                      ReachCase{"points on both", {{5, 3, 0}, {-5, 0, -5}}, true, true},
                      ReachCase{"a point far from any floor", {{50, 0, 50}}, true, true}),
    test_support::CaseName<ReachCase>);

// The mesh's heights follow the floor: flat, with a step an agent climbs onto inside it (where a
// polygon's corners alone would not tell its height), and up a ramp.
TEST(NavMeshHeights, FollowTheFloorUnderTheMesh) {
    struct Case {
        const char* what;
        NavGeometry g;
        glm::vec3 at;  // where to look
        float floorY;  // the floor's height there
    };
    NavGeometry flat, step, ramp;
    flat.boxes.push_back({{-10, -1, -10}, {10, 0, 10}});
    step = flat;
    step.boxes.push_back({{-2, 0, -2}, {2, 0.3f, 2}});
    ramp = flat;
    // 8 m long, rising 2 m towards +x, wound so its normal points up.
    ramp.verts = {2, 0, -2, 10, 2, -2, 10, 2, 2, 2, 0, 2};
    ramp.tris = {0, 2, 1, 0, 3, 2};
    const Case cases[] = {{"flat", flat, {3, 0.5f, 3}, 0.0f},
                          {"on the step", step, {0, 0.8f, 0}, 0.3f},
                          {"beside the step", step, {6, 0.5f, 6}, 0.0f},
                          {"half-way up the ramp", ramp, {6, 1.5f, 0}, 1.0f}};
    for (const Case& c : cases) {
        NavMesh mesh;
        std::string error;
        ASSERT_TRUE(mesh.Build(c.g, NavBuildSettings{}, error)) << c.what << ": " << error;
        glm::vec3 on;
        ASSERT_TRUE(mesh.NearestPoint(c.at, 1.0f, on)) << c.what;
        EXPECT_NEAR(on.y, c.floorY, 0.25f) << c.what;  // Recast rounds heights up a voxel or two
    }
}

// A scene says so: the mesh is walked from its agents and bodies, hidden ones too.
TEST_F(Navigation, ASceneCanKeepOnlyTheFloorItsAgentsAndBodiesCanWalkTo) {
    struct Case {
        const char* what;
        bool fromAgents;
        bool bodyOnTop;
        bool top;  // whether the block's top is kept
    };
    const Case cases[] = {{"every floor", false, false, true},
                          {"the agent's floor", true, false, false},
                          {"and the hidden body's on the block", true, true, true}};
    for (const Case& c : cases) {
        Scene& s = Load([&c](Scene& s) {
            Block(s, "Floor", {0, -0.5f, 0}, {20, 1, 20});
            Block(s, "Tall", {5, 1.5f, 0}, {4, 3, 4});
            s.Extension<SceneSettings>().navFromAgents = c.fromAgents;
            Object& a = s.CreateObject("Creature");
            a.transform.localPosition = {-5, 1, -5};
            a.AddComponent<NavAgent>();
            if (c.bodyOnTop) {
                Object& b = s.CreateObject("Crate");
                b.transform.localPosition = {5, 3.5f, 0};
                b.AddComponent<Body>();
                b.SetActive(false);
            }
        });
        const NavMesh* mesh = NavWorld::Of(s).mesh();
        ASSERT_NE(mesh, nullptr) << c.what;
        glm::vec3 at;
        EXPECT_TRUE(mesh->NearestPoint({-5, 0, 5}, 0.5f, at)) << c.what;
        EXPECT_EQ(mesh->NearestPoint({5, 3, 0}, 0.5f, at), c.top) << c.what;
    }
}

// Static capsules (pillars, tree trunks, upright or leaning) are in the way like boxes.
TEST_F(Navigation, PathsGoRoundStaticCapsules) {
    for (const float lean : {0.0f, 30.0f}) {
        Scene& s = Load([lean](Scene& s) {
            Block(s, "Floor", {0, -0.5f, 0}, {12, 1, 12});
            Object& pillar = s.CreateObject("Pillar");
            pillar.transform.localPosition = {0, 1.5f, 0};
            pillar.transform.SetEulerAngles({lean, 0, 0});
            auto& c = pillar.AddComponent<CapsuleCollider>();
            c.radius = 1.0f;
            c.height = 3.0f;
        });
        std::vector<glm::vec3> corners;
        ASSERT_TRUE(NavWorld::Of(s).mesh()->FindPath({-4, 0, 0.2f}, {4, 0, 0.2f}, corners));
        ASSERT_GE(corners.size(), 3u) << "lean " << lean;
        for (size_t i = 1; i < corners.size(); ++i) {  // no leg cuts through the pillar's foot
            const glm::vec2 a(corners[i - 1].x, corners[i - 1].z), b(corners[i].x, corners[i].z);
            const float t = glm::clamp(-glm::dot(a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
            EXPECT_GT(glm::length(a + t * (b - a)), 1.0f) << "lean " << lean;
        }
    }
}

TEST_F(Navigation, APlaneVisualIsWalkableFloorAndOffMeshPointsAreRefused) {
    Scene& s = Load([](Scene& s) {
        Object& f = s.CreateObject("Ground");
        auto& v = f.AddComponent<Visual>();
        v.kind = Visual::Kind::Plane;
        v.size = {10, 0, 10};
        s.CreateObject("Doll").AddComponent<NavAgent>();
    });
    ASSERT_NE(NavWorld::Of(s).mesh(), nullptr);
    NavAgent& a = *s.Find("/Doll")->GetComponent<NavAgent>();
    EXPECT_TRUE(a.SetDestination({3, 0, 3}));
    EXPECT_FALSE(a.SetDestination({300, 0, 3}));
    EXPECT_TRUE(Log::Contains("cannot reach"));
    EXPECT_TRUE(a.Warp({-3, 0.5f, 2}));
    EXPECT_NEAR(glm::distance(s.Find("/Doll")->transform.position(), glm::vec3(-3, 0, 2)), 0.0f,
                0.15f);
}

// A `cells` × `cells` maze of 2 m cells carved by a seeded depth-first walk; `loops` percent
// of the inner walls left standing are then knocked out. An island room stands apart.
void CarvedMaze(Scene& s, int cells, int loops) {
    constexpr float kCell = 2.0f;
    Block(s, "Floor", {cells * kCell / 2, -0.5f, cells * kCell / 2},
          {cells * kCell, 1, cells * kCell});
    Block(s, "Island", {cells * kCell + 10, -0.5f, 5}, {4, 1, 4});
    std::vector<int> openRight(cells * cells, 0), openDown(cells * cells, 0),
        seen(cells * cells, 0);
    std::mt19937 rng(3);
    std::vector<int> stack{0};
    seen[0] = 1;
    while (!stack.empty()) {
        const int c = stack.back(), x = c % cells, z = c / cells;
        std::vector<int> next;
        if (x > 0 && !seen[c - 1]) next.push_back(c - 1);
        if (x + 1 < cells && !seen[c + 1]) next.push_back(c + 1);
        if (z > 0 && !seen[c - cells]) next.push_back(c - cells);
        if (z + 1 < cells && !seen[c + cells]) next.push_back(c + cells);
        if (next.empty()) {
            stack.pop_back();
            continue;
        }
        const int n = next[rng() % next.size()];
        if (n == c + 1 || n == c - 1)
            openRight[std::min(n, c)] = 1;
        else
            openDown[std::min(n, c)] = 1;
        seen[n] = 1;
        stack.push_back(n);
    }
    int w = 0;
    const auto wall = [&s, &w](glm::vec3 at, glm::vec3 size) {
        std::string name = std::to_string(w++);
        name.insert(0, 1, 'W');  // GCC 12 warns falsely on "W" + string
        Block(s, name, at, size);
    };
    for (int c = 0; c < cells * cells; ++c) {
        const int x = c % cells, z = c / cells;
        if (x + 1 < cells && !openRight[c] && static_cast<int>(rng() % 100) >= loops)
            wall({(x + 1) * kCell, 1.5f, (z + 0.5f) * kCell}, {0.2f, 3, kCell + 0.2f});
        if (z + 1 < cells && !openDown[c] && static_cast<int>(rng() % 100) >= loops)
            wall({(x + 0.5f) * kCell, 1.5f, (z + 1) * kCell}, {kCell + 0.2f, 3, 0.2f});
    }
    const float side = cells * kCell;
    Block(s, "North", {side / 2, 1.5f, 0}, {side, 3, 0.2f});
    Block(s, "South", {side / 2, 1.5f, side}, {side, 3, 0.2f});
    Block(s, "West", {0, 1.5f, side / 2}, {0.2f, 3, side});
    Block(s, "East", {side, 1.5f, side / 2}, {0.2f, 3, side});
}

float Length(const std::vector<glm::vec3>& corners) {
    float metres = 0;
    for (size_t i = 1; i < corners.size(); ++i) metres += glm::distance(corners[i - 1], corners[i]);
    return metres;
}

// A creature chasing a point that wanders a little every frame adjusts the path it walks
// instead of searching again; the path still ends where a search would end it, is no longer
// than a search's by more than a few per cent, and the creature gets there.
TEST(NavAgentFollow, AWanderingGoalIsFollowedAsASearchWouldLeadAndReached) {
    Scene s("maze");
    CarvedMaze(s, 12, 20);
    Object& c = s.CreateObject("Creature");
    c.transform.localPosition = {1, 0, 1};
    NavAgent& a = c.AddComponent<NavAgent>();
    s.Load();
    NavWorld::Of(s).Build(s);
    const NavMesh* mesh = NavWorld::Of(s).mesh();
    ASSERT_NE(mesh, nullptr);
    glm::vec3 goal(23, 0, 23);
    for (int frame = 0; frame < 1200; ++frame) {
        goal = glm::vec3(23, 0, 23) + glm::vec3(0.6f * std::sin(frame * 0.05f), 0, 0);
        ASSERT_TRUE(a.SetDestination(goal));
        if (!a.hasPath()) break;  // there
        std::vector<glm::vec3> searched;
        ASSERT_TRUE(mesh->FindPath(a.foot(), goal, searched));
        const std::vector<glm::vec3> walked(a.corners().begin() + a.nextCorner() - 1,
                                            a.corners().end());
        ASSERT_LT(glm::distance(walked.back(), searched.back()), 1e-3f) << "frame " << frame;
        ASSERT_LE(Length(walked), Length(searched) * 1.05f + 0.01f) << "frame " << frame;
        NavWorld::Of(s).MoveAgents(1.0f / 60.0f);
    }
    // Braking as it closes in, it trails a goal that keeps moving by a few tens of centimetres.
    EXPECT_LT(glm::distance(glm::vec2(a.foot().x, a.foot().z), glm::vec2(goal.x, goal.z)), 0.5f);
}

// A carved maze of `cells` by `cells` with `loops` extra openings, its mesh built into `mesh`.
void BuildMaze(int cells, int loops, NavMesh& mesh) {
    Scene s("maze");
    CarvedMaze(s, cells, loops);
    s.Load();
    NavGeometry geometry;
    ASSERT_TRUE(NavWorld::CollectGeometry(s, geometry));
    std::string error;
    ASSERT_TRUE(mesh.Build(geometry, NavBuildSettings{}, error)) << error;
}

// Across a big maze without loops the way turns at hundreds of corners: the path still ends
// at the goal and says it got there, by either search.
TEST(NavMeshPaths, ReachTheGoalAcrossABigMaze) {
    NavMesh mesh;
    BuildMaze(80, 0, mesh);
    if (HasFatalFailure()) return;
    const glm::vec3 from(1, 0, 1), to(159, 0, 159);
    std::vector<glm::vec3> ours, detours;
    bool reached = false, detourReached = false;
    ASSERT_TRUE(mesh.FindPath(from, to, ours, &reached));
    ASSERT_TRUE(mesh.FindPathWithDetour(from, to, detours, &detourReached));
    EXPECT_TRUE(reached);
    EXPECT_TRUE(detourReached);
    EXPECT_LT(glm::distance(glm::vec2(ours.back().x, ours.back().z), glm::vec2(to.x, to.z)), 0.01f);
    EXPECT_EQ(ours.size(), detours.size());
    EXPECT_LT(glm::distance(ours.back(), detours.back()), 1e-4f);
    // Pulled again through the same corridor kept, with nothing moved: the same corners.
    NavCorridor kept;
    ASSERT_TRUE(mesh.FindPath(from, to, ours, &reached, &kept));
    std::vector<glm::vec3> followed;
    ASSERT_TRUE(mesh.FollowPath(kept, ours.front(), to, followed));
    EXPECT_EQ(followed, ours);
}

// The mesh's own search (landmark estimates, edges read at build) against Detour's: the
// same corners where the maze has one way through, as short a way where it has loops, and
// Detour's partial path where the goal is out of reach.
TEST(NavMeshPaths, MatchDetoursOwnSearch) {
    struct Case {
        const char* name;
        int loops;
        float slack;  // how much longer than Detour's a path may be, as a fraction
    };
    for (const Case c : {Case{"perfect maze", 0, 0.0f}, Case{"maze with loops", 20, 0.05f}}) {
        NavMesh mesh;
        BuildMaze(12, c.loops, mesh);
        if (HasFatalFailure()) return;
        const auto centre = [](int x, int z) { return glm::vec3(x * 2 + 1, 0, z * 2 + 1); };
        const std::pair<glm::vec3, glm::vec3> trips[] = {
            {centre(0, 0), centre(11, 11)}, {centre(11, 0), centre(0, 11)},
            {centre(5, 6), centre(6, 5)},   {centre(2, 9), centre(9, 2)},
            {centre(3, 3), centre(3, 3)},   {centre(0, 11), {1.3f, 0, 22.6f}}};
        for (const auto& [from, to] : trips) {
            std::vector<glm::vec3> ours, detours;
            ASSERT_TRUE(mesh.FindPath(from, to, ours)) << c.name;
            ASSERT_TRUE(mesh.FindPathWithDetour(from, to, detours)) << c.name;
            EXPECT_LT(glm::distance(ours.front(), detours.front()), 1e-4f) << c.name;
            EXPECT_LT(glm::distance(ours.back(), detours.back()), 1e-4f) << c.name;
            EXPECT_LE(Length(ours), Length(detours) * (1 + c.slack) + 1e-3f) << c.name;
            NavCorridor kept;
            std::vector<glm::vec3> again, followed;
            ASSERT_TRUE(mesh.FindPath(from, to, again, nullptr, &kept)) << c.name;
            EXPECT_EQ(again, ours) << c.name;
            if (kept.valid()) {
                ASSERT_TRUE(mesh.FollowPath(kept, ours.front(), to, followed)) << c.name;
                EXPECT_EQ(followed, ours) << c.name << ": pulled again through the kept corridor";
            }
            if (c.loops == 0) {
                ASSERT_EQ(ours.size(), detours.size()) << c.name;
                for (size_t i = 0; i < ours.size(); ++i)
                    EXPECT_LT(glm::distance(ours[i], detours[i]), 1e-4f)
                        << c.name << " corner " << i;
            }
        }
        // The island cannot be walked to: both stop at the same nearest reachable point.
        std::vector<glm::vec3> ours, detours;
        ASSERT_TRUE(mesh.FindPath(centre(11, 2), {34, 0, 5}, ours));
        ASSERT_TRUE(mesh.FindPathWithDetour(centre(11, 2), {34, 0, 5}, detours));
        EXPECT_EQ(ours, detours) << c.name;
        EXPECT_LT(ours.back().x, 24.0f) << c.name;
    }
}

// The point `d` metres along a path.
glm::vec3 Along(const std::vector<glm::vec3>& corners, float d) {
    for (size_t i = 1; i < corners.size(); ++i) {
        const float step = glm::distance(corners[i - 1], corners[i]);
        if (d <= step) return glm::mix(corners[i - 1], corners[i], step > 0 ? d / step : 0.0f);
        d -= step;
    }
    return corners.back();
}

// A door shut in one of a maze's openings on the way across: the path goes round it where the
// maze has loops, stops short of it where it has none, as Detour's does, and comes back as it
// was once the door opens.
TEST(NavMeshPaths, ADoorShutOnTheWayAcrossAMaze) {
    struct Case {
        const char* name;
        int loops;
        bool reachedShut;  // whether the goal can still be reached with the door shut
    };
    for (const Case c : {Case{"perfect maze", 0, false}, Case{"maze with loops", 20, true}}) {
        Scene s("maze");
        CarvedMaze(s, 12, c.loops);
        s.Load();
        NavGeometry geometry;
        ASSERT_TRUE(NavWorld::CollectGeometry(s, geometry));
        const glm::vec3 from(1, 0, 1), to(23, 0, 23);
        std::vector<glm::vec3> before;
        {
            NavMesh plain;
            std::string error;
            ASSERT_TRUE(plain.Build(geometry, NavBuildSettings{}, error)) << error;
            ASSERT_TRUE(plain.FindPath(from, to, before));
        }
        // The door stands in the opening the path crosses first past halfway.
        const auto cell = [](const glm::vec3& p) { return glm::ivec2(p.x / 2, p.z / 2); };
        const float length = Length(before);
        glm::ivec2 x(0), y(0);
        for (float d = length / 2; d < length && x == y; d += 0.05f)
            x = cell(Along(before, d)), y = cell(Along(before, d + 0.05f));
        ASSERT_NE(x, y) << c.name;
        const glm::vec2 post = glm::vec2(glm::max(x, y)) * 2.0f;  // where the opening starts
        const glm::vec2 along = x.x != y.x ? glm::vec2(0, 1) : glm::vec2(1, 0);
        const glm::vec2 across(along.y, along.x);
        NavDoorway door;
        door.corners[0] = post + along * 0.1f - across * 0.05f;
        door.corners[1] = post + along * 1.9f - across * 0.05f;
        door.corners[2] = post + along * 1.9f + across * 0.05f;
        door.corners[3] = post + along * 0.1f + across * 0.05f;
        door.maxY = 2;
        geometry.doorways.push_back(door);
        NavMesh mesh;
        std::string error;
        ASSERT_TRUE(mesh.Build(geometry, NavBuildSettings{}, error)) << error;
        ASSERT_FALSE(mesh.doorwayPolys(0).empty()) << c.name;
        std::vector<glm::vec3> open;
        ASSERT_TRUE(mesh.FindPath(from, to, open));

        mesh.SetDoorwayOpen(0, false);
        std::vector<glm::vec3> shut, detours;
        bool reached = !c.reachedShut, detourReached = !c.reachedShut;
        ASSERT_TRUE(mesh.FindPath(from, to, shut, &reached));
        ASSERT_TRUE(mesh.FindPathWithDetour(from, to, detours, &detourReached));
        EXPECT_EQ(reached, c.reachedShut) << c.name;
        EXPECT_EQ(detourReached, c.reachedShut) << c.name;
        EXPECT_LT(glm::distance(shut.back(), detours.back()), 1e-3f) << c.name;
        EXPECT_LE(Length(shut), Length(detours) * 1.05f + 1e-3f) << c.name;
        for (size_t i = 1; i < shut.size(); ++i)
            EXPECT_FALSE(mesh.DoorwayCrosses(0, shut[i - 1], shut[i])) << c.name << " corner " << i;

        mesh.SetDoorwayOpen(0, true);
        std::vector<glm::vec3> after;
        ASSERT_TRUE(mesh.FindPath(from, to, after, &reached));
        EXPECT_TRUE(reached) << c.name;
        EXPECT_EQ(after, open) << c.name;
    }
}

}  // namespace
