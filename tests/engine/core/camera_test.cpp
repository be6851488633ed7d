#include "engine/core/camera.h"

#include <gtest/gtest.h>

#include "engine/core/app.h"

using namespace eng;

namespace {

// The renderer, taps and the runner all see the scene through this one camera.
TEST(Camera, TheMainOneIsTheFirstEnabledOnAShownObject) {
    Scene s("t");
    Camera& a = s.CreateObject("A").AddComponent<Camera>();
    Camera& b = s.CreateObject("B").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(s), &a);
    a.enabled = false;
    EXPECT_EQ(Camera::Main(s), &b);
    a.enabled = true;
    a.object().SetActive(false);
    EXPECT_EQ(Camera::Main(s), &b);
    b.object().SetActive(false);
    EXPECT_EQ(Camera::Main(s), nullptr);
}

}  // namespace
