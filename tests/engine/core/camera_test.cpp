/*
 * Checks which camera a scene counts as its main one, and how an animator state shakes a camera's
 * view. Camera and Animator sit on the same object, and the camera reads the animator's current
 * state: tests enter the state, advance the animator by hand and compare Shake() and View() with
 * the still values. No app or frame loop is involved.
 */
#include "engine/core/camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.h"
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

// The camera's own "Shake" state shakes what the window draws, not where the player aims.
TEST(Camera, ItsShakeStateShakesTheViewAndNotTheTransform) {
    Scene s("t");
    Object& o = s.CreateObject("Eye");
    o.transform.localPosition = {1, 1.6f, 2};
    Camera& camera = o.AddComponent<Camera>();
    Animator& animator = o.AddComponent<Animator>();
    Animator::Controller c;
    c.triggers = {"shake"};
    c.states = {"Still", "Shake"};
    c.defaultState = "Still";
    // The first rule enters Shake from any state on the trigger; the second leaves it after 0.6 s
    // with no trigger.
    c.transitions = {{"any", "Shake", {}, "shake", -1}, {"Shake", "Still", {}, "", 0.6f}};
    animator.SetController(c);
    const glm::mat4 still = glm::lookAtLH(
        o.transform.position(), o.transform.position() + o.transform.forward(), o.transform.up());
    EXPECT_FALSE(camera.Shake().moved());
    EXPECT_EQ(camera.View(), still);

    animator.SetTrigger("shake");
    // Advancing by zero takes the trigger without using up shake time, so the loop below measures
    // from the start.
    animator.Advance(0);
    ASSERT_EQ(animator.state(), "Shake");
    std::vector<glm::vec3> eyes;
    float early = 0, late = 0;
    for (int frame = 0; animator.state() == "Shake"; ++frame) {
        const ViewShake shake = camera.Shake();
        EXPECT_TRUE(shake.moved()) << frame;
        // 1.42 is just over the square root of two, the length of an offset with two axes both at
        // shakeMetres.
        EXPECT_LE(glm::length(shake.offset), camera.shakeMetres * 1.42f) << frame;
        // The first 12 frames cover 0.2 s of the 0.6 s, so a fading shake peaks in them.
        float& peak = frame < 12 ? early : late;
        peak = std::max(peak, glm::length(shake.offset));
        // Column 3 of the inverted view matrix is the eye's world position.
        eyes.push_back(glm::vec3(glm::inverse(camera.View())[3]));
        EXPECT_EQ(o.transform.position(), glm::vec3(1, 1.6f, 2));
        animator.Advance(1.0f / 60.0f);
    }
    // 0.6 s at 60 frames a second is 36 frames; 35 leaves one for float rounding.
    EXPECT_GE(eyes.size(), 35u);
    EXPECT_GT(early, 0.5f * camera.shakeMetres);
    EXPECT_LT(late, early);
    for (size_t i = 1; i < eyes.size(); ++i) EXPECT_NE(eyes[i], eyes[i - 1]) << i;
    // Over with the state, and exactly where it began.
    EXPECT_FALSE(camera.Shake().moved());
    EXPECT_EQ(camera.View(), still);
}

TEST(Camera, AShakeWithoutATimedEndDiesAwayAndOtherStatesDoNotShake) {
    EXPECT_GT(glm::length(Camera::ShakeAt(0.05f, 0, 0.05f, 2.5f).degrees), 0.5f);
    // A second argument of 0 means no timed end, so the fade alone must bring the shake to nearly
    // nothing.
    EXPECT_LT(glm::length(Camera::ShakeAt(3.0f, 0, 0.05f, 2.5f).degrees), 0.01f);
    EXPECT_FALSE(Camera::ShakeAt(0.7f, 0.6f, 0.05f, 2.5f).moved());

    Scene s("t");
    Object& o = s.CreateObject("Eye");
    Camera& camera = o.AddComponent<Camera>();
    Animator& animator = o.AddComponent<Animator>();
    Animator::Controller c;
    c.states = {"Shake"};
    c.defaultState = "Shake";
    animator.SetController(c);
    animator.Advance(0.1f);
    EXPECT_TRUE(camera.Shake().moved());
    // The animator is still in "Shake"; only the name the camera looks for has changed.
    camera.shakeState = "Quake";
    EXPECT_FALSE(camera.Shake().moved());
}

}  // namespace
