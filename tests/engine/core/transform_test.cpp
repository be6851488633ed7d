/*
 * Checks the transform's conventions and its change tracking: which way yaw and pitch turn the
 * axes, how a child's world position follows its parent, and how looking, translating and orbiting
 * move an object. Unrotated, forward is +z, right is +x and up is +y. Most checks compare vectors
 * within a small tolerance, but the Euler shortcut is compared bit by bit. The version test runs a
 * table of writes against one parent, its child and an unrelated object, and compares version
 * numbers around each write.
 */
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <glm/gtc/epsilon.hpp>
#include <string>

#include "engine/core/app.h"

using namespace eng;

namespace {

// Compares each component within 1e-4. A failure is reported at the line in here, so `what` is
// what tells the reader which check it was.
void ExpectNear(glm::vec3 a, glm::vec3 b, const char* what) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, 1e-4f)))
        << what << ": (" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
        << ", " << b.z << ")";
}

TEST(Transform, AxesFollowYawAndPitch) {
    Scene s("t");
    Transform& t = s.CreateObject("A").transform;
    t.SetEulerAngles({0, 90, 0});
    ExpectNear(t.forward(), {1, 0, 0}, "yaw 90 faces +x");
    ExpectNear(t.right(), {0, 0, -1}, "right after yaw 90");
    t.SetEulerAngles({30, 0, 0});
    // Pitch 30 turns forward from (0, 0, 1) to about (0, -0.5, 0.87).
    EXPECT_LT(t.forward().y, 0) << "positive pitch looks down";
    ExpectNear(t.eulerAngles(), {30, 0, 0}, "euler round trip");
    // Only the pitch leaves the range: -20 + 360 = 340, while 200 and 10 come back as they are.
    t.SetEulerAngles({-20, 200, 10});
    ExpectNear(t.eulerAngles(), {340, 200, 10}, "euler read back in [0, 360)");
}

TEST(Transform, ChildFollowsParent) {
    Scene s("t");
    Object& parent = s.CreateObject("P");
    Object& child = s.CreateObject("C", &parent);
    parent.transform.localPosition = {10, 0, 0};
    parent.transform.SetEulerAngles({0, 90, 0});
    // The parent's yaw of 90 turns the local (0, 0, 2) into (2, 0, 0), and adding its position
    // gives (12, 0, 0).
    child.transform.localPosition = {0, 0, 2};
    ExpectNear(child.transform.position(), {12, 0, 0}, "child two ahead of a parent facing +x");
    // To land on the world origin the local position has to become (0, 0, -10), so the setter must
    // undo both the parent's offset and its rotation.
    child.transform.SetPosition({0, 0, 0});
    ExpectNear(child.transform.position(), {0, 0, 0},
               "world position set through a rotated parent");
}

TEST(Transform, LookAtTranslateAndRotateAround) {
    Scene s("t");
    Transform& t = s.CreateObject("A").transform;
    t.localPosition = {1, 0, 1};
    t.LookAt({1, 0, 5});
    ExpectNear(t.forward(), {0, 0, 1}, "look along +z");
    t.LookAt({5, 0, 1});
    ExpectNear(t.forward(), {1, 0, 0}, "look along +x");
    ExpectNear(t.up(), {0, 1, 0}, "world up kept");
    t.Translate({0, 2, 0});
    ExpectNear(t.position(), {1, 2, 1}, "translate in world space");
    // The offset from the pivot is (1, 0, 1); a quarter turn about +y makes it (1, 0, -1), and
    // adding the pivot gives (1, 2, -1).
    t.RotateAround({0, 2, 0}, {0, 1, 0}, 90);
    ExpectNear(t.position(), {1, 2, -1}, "a quarter turn about the y axis through the point");
    ExpectNear(t.forward(), {0, 0, -1}, "and turned with it");
}

// A turn about one axis takes a shortcut; it must give the very quaternion the three-factor
// product gives, bit for bit, or a rotation written again would read as moved.
TEST(Transform, OneAxisEulerIsTheFullProduct) {
    // The reference order is yaw * pitch * roll, so a vector is rolled first, then pitched, then
    // yawed.
    const auto product = [](glm::vec3 d) {
        const glm::vec3 r = glm::radians(d);
        return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
               glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    };
    const auto expectSame = [&](glm::vec3 d, const std::string& what) {
        // Compared as bits because == on floats takes 0.0 and -0.0 as equal and would miss a
        // flipped sign.
        const glm::quat got = Transform::FromEuler(d), want = product(d);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(std::bit_cast<uint32_t>(got[i]), std::bit_cast<uint32_t>(want[i]))
                << what << ", component " << i;
    };
    // Signed zeros, the tiniest angles, and an angle a spinner reaches after ten minutes.
    const float angles[] = {0.0f, -0.0f, 1e-30f, -1e-30f,  37.5f,
                            -90,  -180,  359.9f, 54000.5f, -1e6f};
    for (int axis = 0; axis < 3; ++axis)
        for (float a : angles) {
            glm::vec3 d(0.0f);
            d[axis] = a;
            expectSame(d, "axis " + std::to_string(axis) + ", " + std::to_string(a) + "°");
        }
    // A -0 beside a turn goes the long way and still agrees.
    expectSame({-0.0f, 30, 0}, "-0 and 30°");
}

// What caches of world shapes rely on: the version moves when the transform or an ancestor
// takes a different value, and only then.
TEST(Transform, VersionMovesWhenSomethingMoved) {
    Scene s("t");
    Object& parent = s.CreateObject("P");
    Object& child = s.CreateObject("C", &parent);
    Object& other = s.CreateObject("O");
    parent.transform.localPosition = {1, 2, 3};
    struct Case {
        const char* what;
        std::function<void()> write;
        bool parentMoves, childMoves;
    };
    // The cases share one set of objects and run in order, each starting from what the last one
    // left. The first is a repeat only because {1, 2, 3} was set before the loop; moved below "a
    // new position" it would count as a change.
    const Case cases[] = {
        {"the same position again",
         [&] {
             parent.transform.localPosition = {1, 2, 3};
         },
         false, false},
        {"a new position",
         [&] {
             parent.transform.localPosition = {1, 2, 4};
         },
         true, true},
        {"added to", [&] { parent.transform.localPosition += glm::vec3(0, 1, 0); }, true, true},
        {"a new rotation",
         [&] {
             parent.transform.SetEulerAngles({0, 30, 0});
         },
         true, true},
        {"a new scale",
         [&] {
             parent.transform.localScale = {2, 2, 2};
         },
         true, true},
        {"the child alone",
         [&] {
             child.transform.localPosition = {0, 0, 1};
         },
         false, true},
        {"another object",
         [&] {
             other.transform.localPosition = {5, 0, 0};
         },
         false, false},
        {"touched", [&] { parent.transform.Touch(); }, true, true},
    };
    for (const Case& c : cases) {
        // Both versions are read before every write, so the comparison covers that write alone and
        // not the setup or the earlier cases.
        const uint64_t p = parent.transform.version(), ch = child.transform.version();
        c.write();
        EXPECT_EQ(parent.transform.version() != p, c.parentMoves) << c.what;
        EXPECT_EQ(child.transform.version() != ch, c.childMoves) << c.what;
    }
}

}  // namespace
