/*
 * Tests two components that follow a finger, swipemenu and swiper, by feeding pointer events into
 * Input and running frames between them. A press, move or release is only acted on in the next
 * frame, so each test alternates the two. swipemenu is judged by the scroll bar's value and its
 * cards' scales, swiper by its own rotX and rotY and the camera it turns. Input is static and is
 * reset after each test.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_system.h"
#include "engine/ui/scrollbar.h"
#include "game/menu/swipemenu.h"
#include "game/menu/swiper.h"
#include "tests/fresh_start.h"

using namespace eng;
using namespace game;

namespace {

class Presentation : public test_support::FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        app.AddSystem(std::make_shared<InputSystem>());
        app.AddSystem(std::make_shared<PhysicsSystem>());
    }
    // A finger still down when a check fails would otherwise be down in the next test too.
    void TearDown() override { Input::Reset(); }
    App app;
};

// Five cards snap at 0, 0.25, 0.5, 0.75 and 1: let go at 0.3, the bar drifts to the second
// card, which grows while the others shrink (and are flattened in z).
TEST_F(Presentation, SwipeMenuSnapsToTheNearestCardAndGrowsIt) {
    app.RegisterScene("strip", [](Scene& s) {
        Object& bar = s.CreateObject("Bar");
        bar.AddComponent<Scrollbar>();
        Object& strip = s.CreateObject("Strip");
        // The cards are the strip's children, and their number sets the snap points: five cards
        // leave four gaps of 0.25.
        for (int i = 0; i < 5; ++i) s.CreateObject("Card" + std::to_string(i), &strip);
        strip.AddComponent<swipemenu>().scrollbar = &bar;
    });
    app.LoadNow("strip");
    Scrollbar& bar = *app.scene()->Find("/Bar")->GetComponent<Scrollbar>();
    swipemenu& menu = *app.scene()->Find("/Strip")->GetComponent<swipemenu>();

    // While the finger is down the bar is free, and scroll_pos takes over its value. Snapping
    // waits for the release.
    Input::PointerDown(0, {600, 300});
    bar.SetValue(0.3f);
    app.Frame(1.0 / 60);
    EXPECT_EQ(menu.pos, (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
    EXPECT_FLOAT_EQ(menu.scroll_pos, 0.3f);
    Input::PointerUp(0, {600, 300});
    app.Frame(1.0 / 60);
    // Each frame closes a tenth of the gap: 0.3 moves by -0.005 to 0.295.
    EXPECT_NEAR(bar.value(), 0.3f + (0.25f - 0.3f) * 0.1f, 1e-6);
    // The gap shrinks by a factor of 0.9 a frame, so 120 more leave far less than the tolerance.
    for (int i = 0; i < 120; ++i) app.Frame(1.0 / 60);
    EXPECT_NEAR(bar.value(), 0.25f, 1e-4);
    for (int i = 0; i < 5; ++i) {
        const glm::vec3 s =
            app.scene()->Find("/Strip/Card" + std::to_string(i))->transform.localScale;
        EXPECT_NEAR(s.x, i == 1 ? 1.2f : 0.9f, 1e-3) << i;
        EXPECT_NEAR(s.y, i == 1 ? 1.2f : 0.9f, 1e-3) << i;
        EXPECT_EQ(s.z, 0.0f) << i;
    }
}

// Exactly halfway between two cards selects neither: nothing snaps or scales.
TEST_F(Presentation, SwipeMenuHalfwayBetweenCardsLeavesEverything) {
    app.RegisterScene("strip", [](Scene& s) {
        Object& bar = s.CreateObject("Bar");
        bar.AddComponent<Scrollbar>();
        Object& strip = s.CreateObject("Strip");
        // Three cards snap at 0, 0.5 and 1, which puts 0.25 exactly between the first two.
        for (int i = 0; i < 3; ++i) s.CreateObject("Card" + std::to_string(i), &strip);
        strip.AddComponent<swipemenu>().scrollbar = &bar;
    });
    app.LoadNow("strip");
    Scrollbar& bar = *app.scene()->Find("/Bar")->GetComponent<Scrollbar>();
    Input::PointerDown(0, {600, 300});
    bar.SetValue(0.25f);
    app.Frame(1.0 / 60);
    Input::PointerUp(0, {600, 300});
    for (int i = 0; i < 10; ++i) app.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(bar.value(), 0.25f);
    // Even z keeps its 1, while a selected strip would have flattened it.
    EXPECT_EQ(app.scene()->Find("/Strip/Card0")->transform.localScale, glm::vec3(1));
}

// A finger 100 pixels above where it went down, still moving: each physics step of t
// seconds lowers the pitch by 50 × t degrees (rotSpeed 0.5, dir −1), down to −80. Held
// still, it turns nothing.
TEST_F(Presentation, SwiperTurnsWithTheDragDistanceWhileTheFingerMoves) {
    app.RegisterScene("preview", [](Scene& s) {
        Object& cam = s.CreateObject("Camera");
        // Angles other than zero show that swiper starts from the camera's own rotation and does
        // not jump.
        cam.transform.SetLocalEulerAngles({10, 20, 0});
        s.CreateObject("Swiper").AddComponent<swiper>().cam = &cam.transform;
    });
    app.LoadNow("preview");
    swiper& sw = *app.scene()->Find("/Swiper")->GetComponent<swiper>();
    const Transform& cam = app.scene()->Find("/Camera")->transform;
    // With frames as long as a physics step, the number of frames is the number of steps.
    constexpr double step = Time::fixedDelta;

    Input::PointerDown(0, {400, 500});
    app.Frame(step);
    EXPECT_NEAR(sw.rotX, 10, 1e-3);
    EXPECT_NEAR(sw.rotY, 20, 1e-3);
    for (int i = 0; i < 10; ++i) {
        // Moving back and forth a hair, 100 pixels up from the start.
        Input::PointerMove(0, {400, i % 2 ? 400.0f : 400.001f});
        app.Frame(step);
        EXPECT_NEAR(sw.rotX, 10 - 50 * step * (i + 1), 1e-3) << i;
    }
    EXPECT_NEAR(sw.rotY, 20, 1e-3);
    // Angles may be read back a full turn apart: 350 and -10 have a remainder of 0 and count as
    // equal.
    EXPECT_NEAR(std::remainder(cam.localEulerAngles().x - sw.rotX, 360.0f), 0, 1e-2);

    const float held = sw.rotX;
    for (int i = 0; i < 10; ++i) app.Frame(step);  // stationary
    EXPECT_FLOAT_EQ(sw.rotX, held);

    // Enough steps to run into the lower limit, where the pitch must stop however long the drag
    // goes on.
    for (int i = 0; i < 200; ++i) {
        Input::PointerMove(0, {400, i % 2 ? 400.0f : 400.001f});
        app.Frame(step);
    }
    EXPECT_FLOAT_EQ(sw.rotX, -80);
    Input::PointerUp(0, {400, 400});
    app.Frame(step);
    EXPECT_FALSE(sw.initTouch);
}

}  // namespace
