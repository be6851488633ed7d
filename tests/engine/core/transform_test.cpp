#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/app.h"

using namespace eng;

namespace {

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
    EXPECT_LT(t.forward().y, 0) << "positive pitch looks down";
    ExpectNear(t.eulerAngles(), {30, 0, 0}, "euler round trip");
    t.SetEulerAngles({-20, 200, 10});
    ExpectNear(t.eulerAngles(), {340, 200, 10}, "euler read back in [0, 360)");
}

TEST(Transform, ChildFollowsParent) {
    Scene s("t");
    Object& parent = s.CreateObject("P");
    Object& child = s.CreateObject("C", &parent);
    parent.transform.localPosition = {10, 0, 0};
    parent.transform.SetEulerAngles({0, 90, 0});
    child.transform.localPosition = {0, 0, 2};
    ExpectNear(child.transform.position(), {12, 0, 0}, "child two ahead of a parent facing +x");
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
    t.RotateAround({0, 2, 0}, {0, 1, 0}, 90);
    ExpectNear(t.position(), {1, 2, -1}, "a quarter turn about the y axis through the point");
    ExpectNear(t.forward(), {0, 0, -1}, "and turned with it");
}

}  // namespace
