/*
 * Checks that doors shut and open the way for walking agents. A scene is built with a floor, a
 * wall with a doorway and a hinged leaf, and loading it yields a navigation mesh in which the
 * doorway has its own polygons. Tests then change the leaf's collider, object or animation, step
 * the app frame by frame, and look at how far the agent gets and whether it still has a path. The
 * last test does without a scene and toggles two doorways directly on a mesh built from plain
 * boxes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"
#include "engine/nav/navigation_system.h"
#include "engine/physics/box_collider.h"
#include "tests/engine/nav/nav_scene.h"
#include "tests/fresh_start.h"

using namespace eng;

namespace {
constexpr double kFrame = 1.0 / 60.0;

// Places a box collider on a root object of its own, centred at `pos`. The returned reference lets
// the caller set further fields on it.
BoxCollider& Box(Scene& s, const std::string& name, glm::vec3 pos, glm::vec3 size) {
    Object& o = s.CreateObject(name);
    o.transform.localPosition = pos;
    auto& box = o.AddComponent<BoxCollider>();
    box.size = size;
    return box;
}

// A room cut in two along z = 0 by a wall with a 1.5 m doorway at x from -0.75 to 0.75. Its
// door hangs on a hinge at the doorway's left post: the leaf's collider sits off the hinge,
// so the "open" clip swings it round the post, out of the doorway.
void DoorRoom(Scene& s) {
    // Centred at y = -0.5 with a height of 1, so the walking surface lies at y = 0.
    Box(s, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    // A centre of -5.375 and a width of 9.25 span x from -10 to -0.75, the floor's edge to the
    // left post; the right wall mirrors it.
    Box(s, "WallLeft", {-5.375f, 1.5f, 0}, {9.25f, 3, 0.2f});
    Box(s, "WallRight", {5.375f, 1.5f, 0}, {9.25f, 3, 0.2f});
    Object& hinge = s.CreateObject("Hinge");
    hinge.transform.localPosition = {-0.75f, 0, 0};
    auto& swing = hinge.AddComponent<Animation>();
    // Half a second from yaw 0 to yaw -90, which turns the leaf's +x into +z. Open, it lies along
    // x = -0.75 and reaches to z = 1.5, on the side away from the creature.
    swing.clips.push_back({"open", 0.5f, false, {}, {{0, {0, 0, 0}}, {0.5f, {0, -90, 0}}}});
    Object& leaf = s.CreateObject("Leaf", &hinge);
    auto& box = leaf.AddComponent<BoxCollider>();
    box.size = {1.5f, 2, 0.1f};
    // Half the leaf's width off the hinge: from the post at x = -0.75 it covers -0.75 to 0.75, the
    // whole doorway.
    box.center = {0.75f, 1, 0};
    Object& c = s.CreateObject("Creature");
    c.transform.localPosition = {0, 0, -5};
    // At 4 m/s the 10 m from z = -5 to z = 5 take about 2.5 s, well within the 6 s the tests
    // allow.
    c.AddComponent<NavAgent>().speed = 4.0f;
}

class Doors : public nav_test::NavScene {
protected:
    // Frames until the agent stops or `seconds` pass; the farthest z it reached.
    float Walk(NavAgent& a, float seconds) {
        // Starts from the present position, so an agent without a path gives back where it stands.
        float farthest = a.transform().position().z;
        for (int i = 0; i < static_cast<int>(seconds * 60) && a.hasPath(); ++i) {
            app.Frame(kFrame);
            farthest = std::max(farthest, a.transform().position().z);
        }
        return farthest;
    }
};

TEST_F(Doors, TheDoorsInAScene) {
    Scene& s = Load([](Scene& s) {
        DoorRoom(s);
        Box(s, "Laid", {3, 1, 3}, {1, 2, 0.1f}).fixedInPlace = true;
        Object& cabinet = s.CreateObject("Cabinet");
        cabinet.AddComponent<BoxCollider>().size = {1, 2, 0.5f};
        s.CreateObject("Front", &cabinet).AddComponent<Animation>();
    });
    const auto door = [&](const char* path) {
        return NavWorld::IsDoor(*s.Find(path)->GetComponent<BoxCollider>());
    };
    EXPECT_TRUE(door("/Hinge/Leaf")) << "swung by its parent";
    EXPECT_TRUE(door("/Cabinet")) << "its front is animated";
    EXPECT_FALSE(door("/WallLeft")) << "nothing animates it";
    EXPECT_FALSE(door("/Laid")) << "fixed in place";
    const NavMesh* mesh = NavWorld::Of(s).mesh();
    ASSERT_NE(mesh, nullptr);
    // Stops the test on a wrong count, since the lines below index doorway 0.
    ASSERT_EQ(mesh->doorwayCount(), 2);
    EXPECT_FALSE(mesh->doorwayPolys(0).empty()) << "the doorway has polygons of its own";
    EXPECT_FALSE(mesh->doorwayOpen(0));
}

// Each way a door can get out of the way, or come back into it.
struct DoorCase {
    const char* name;
    // Runs while the scene is being built, so the door is already in this state when loading
    // finishes; `change` acts on the loaded scene.
    std::function<void(Scene&)> before;  // before the scene loads
    std::function<void(Scene&)> change;  // once it has
    bool passes;
};

TEST_F(Doors, TheCreaturePassesOnlyAnOpenDoor) {
    // Looks the leaf up on every call because each case loads a new scene, and a pointer kept from
    // the last one would dangle.
    const auto leaf = [](Scene& s) { return s.Find("/Hinge/Leaf")->GetComponent<BoxCollider>(); };
    const DoorCase cases[] = {
        {"closed", nullptr, nullptr, false},
        {"a trigger", nullptr, [&](Scene& s) { leaf(s)->isTrigger = true; }, true},
        {"disabled", nullptr, [&](Scene& s) { leaf(s)->enabled = false; }, true},
        {"its collider removed", nullptr, [&](Scene& s) { Destroy(*leaf(s)); }, true},
        {"hidden", nullptr, [](Scene& s) { s.Find("/Hinge/Leaf")->SetActive(false); }, true},
        {"swung open", nullptr,
         [](Scene& s) { s.Find("/Hinge")->GetComponent<Animation>()->Play("open"); }, true},
        {"a trigger made solid", [&](Scene& s) { leaf(s)->isTrigger = true; },
         [&](Scene& s) { leaf(s)->isTrigger = false; }, false},
    };
    for (const DoorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene& s = Load([&](Scene& s) {
            DoorRoom(s);
            if (c.before) c.before(s);
        });
        if (c.change) c.change(s);
        for (int i = 0; i < 40; ++i) app.Frame(kFrame);  // the swing takes 0.5 s
        NavAgent& a = *s.Find("/Creature")->GetComponent<NavAgent>();
        // Succeeds even with the door shut: the agent gets a path that ends short of the goal, and
        // shortOfGoal() tells the two apart.
        ASSERT_TRUE(a.SetDestination({0, 0, 5}));
        EXPECT_EQ(a.shortOfGoal(), !c.passes);
        const float farthest = Walk(a, 6);
        const float z = a.transform().position().z;
        if (c.passes) {
            EXPECT_NEAR(z, 5.0f, 0.05f);
        } else {
            // The door's near face is at z = -0.05. The farthest point is used here, not the last
            // one, so an agent that pushed in and came back would fail too.
            EXPECT_LT(farthest, -0.4f) << "kept the agent's radius from the door";
            EXPECT_GT(z, -1.0f) << "came up to the door";
        }
    }
}

TEST_F(Doors, ADoorClosingAcrossTheWayStopsTheAgentAndOpeningLetsItOn) {
    Scene& s = Load([](Scene& s) {
        DoorRoom(s);
        s.Find("/Hinge/Leaf")->GetComponent<BoxCollider>()->isTrigger = true;
    });
    BoxCollider& leaf = *s.Find("/Hinge/Leaf")->GetComponent<BoxCollider>();
    NavAgent& a = *s.Find("/Creature")->GetComponent<NavAgent>();
    ASSERT_TRUE(a.SetDestination({0, 0, 5}));
    EXPECT_FALSE(a.shortOfGoal());
    // Walks from z = -5 to about -3, some 30 frames at 4 m/s, so the door shuts while the agent is
    // under way. The cap of 120 frames ends the loop if it never gets there.
    for (int i = 0; i < 120 && a.transform().position().z < -3; ++i) app.Frame(kFrame);
    leaf.isTrigger = false;
    EXPECT_LT(Walk(a, 4), -0.4f);
    EXPECT_TRUE(a.shortOfGoal());
    EXPECT_FALSE(a.hasPath()) << "waits at the door";

    leaf.isTrigger = true;
    app.Frame(kFrame);
    // No new SetDestination is given; the agent must have kept its goal while it stood at the
    // door.
    EXPECT_TRUE(a.hasPath()) << "sets off again by itself";
    Walk(a, 6);
    EXPECT_NEAR(a.transform().position().z, 5.0f, 0.05f);
    EXPECT_FALSE(a.shortOfGoal());
}

TEST_F(Doors, AnAgentWhoseWayADoorDoesNotCrossKeepsItsPath) {
    Scene& s = Load([](Scene& s) {
        DoorRoom(s);
        s.Find("/Hinge/Leaf")->GetComponent<BoxCollider>()->isTrigger = true;
        s.Find("/Creature")->transform.localPosition = {-5, 0, -5};
    });
    NavAgent& a = *s.Find("/Creature")->GetComponent<NavAgent>();
    // Start and goal are both at z = -5, on the same side of the wall, so the way never comes near
    // the doorway at z = 0.
    ASSERT_TRUE(a.SetDestination({5, 0, -5}));
    app.Frame(kFrame);
    const std::vector<glm::vec3> before = a.corners();
    s.Find("/Hinge/Leaf")->GetComponent<BoxCollider>()->isTrigger = false;
    app.Frame(kFrame);
    // Proves that the door did shut; without this, unchanged corners could just mean that nothing
    // had happened.
    EXPECT_FALSE(NavWorld::Of(s).mesh()->doorwayOpen(0));
    EXPECT_EQ(a.corners(), before) << "no new plan";
}

// Two leaves that meet in the middle: the doorway is shut while either leaf is.
TEST(NavDoorways, ADoubleDoorIsOpenOnlyWithBothLeavesOpen) {
    NavGeometry g;
    g.boxes.push_back({{-10, -1, -10}, {10, 0, 10}});
    g.boxes.push_back({{-10, 0, -0.1f}, {-0.75f, 3, 0.1f}});
    g.boxes.push_back({{0.75f, 0, -0.1f}, {10, 3, 0.1f}});
    // Covers x from -0.75 to 0; the copy shifted by 0.75 covers 0 to 0.75, and together they fill
    // the gap between the walls.
    NavDoorway left{{{-0.75f, -0.05f}, {0, -0.05f}, {0, 0.05f}, {-0.75f, 0.05f}}, 0, 2, true};
    NavDoorway right = left;
    for (glm::vec2& c : right.corners) c.x += 0.75f;
    g.doorways = {left, right};
    NavMesh mesh;
    std::string error;
    ASSERT_TRUE(mesh.Build(g, NavBuildSettings{}, error)) << error;
    const glm::vec3 from{0, 0, -5}, to{0, 0, 5};
    // Both searches succeed even when the way is shut, so the answer is in the flag each one sets.
    // They must agree before one of them is returned.
    const auto reaches = [&] {
        std::vector<glm::vec3> corners;
        bool graph = false, detour = false;
        EXPECT_TRUE(mesh.FindPath(from, to, corners, &graph));
        EXPECT_TRUE(mesh.FindPathWithDetour(from, to, corners, &detour));
        EXPECT_EQ(graph, detour) << "both searches see the same doorways";
        return graph;
    };
    EXPECT_TRUE(reaches());
    const struct {
        // The steps build on each other: leaf 0 shuts, then leaf 1, then leaf 0 opens while leaf 1
        // is still shut, and only the last step leaves both open.
        int leaf;
        bool open, reaches;
    } steps[] = {{0, false, false}, {1, false, false}, {0, true, false}, {1, true, true}};
    for (const auto& step : steps) {
        mesh.SetDoorwayOpen(step.leaf, step.open);
        EXPECT_EQ(reaches(), step.reaches)
            << "leaf " << step.leaf << (step.open ? " opened" : " shut");
    }
}

}  // namespace
