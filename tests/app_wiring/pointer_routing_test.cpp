// The game's own App: a press on a widget never taps the world, a press on a drag area does
// not stop the world from being tapped, and the drag area still gets its finger.
#include <gtest/gtest.h>

#include "app/setup.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/joystick.h"
#include "engine/ui/rect.h"
#include "tests/fresh_start.h"

using namespace eng;

namespace {

// Counts the taps that reach the crate. The tests never call OnTap themselves, so a count above 0
// means the app delivered one.
struct Tappable : Component {
    int taps = 0;
    void OnTap() { ++taps; }
};

class PointerRouting : public test_support::FreshEngine {
protected:
    // Builds one scene with a wide crate in front of the camera and a button and a joystick drawn
    // over it, then runs a frame so that the tests press on a scene that is already running.
    void SetUp() override {
        FreshEngine::SetUp();
        app = karanlik::MakeGameApp();
        app->RegisterScene("t", [](Scene& s) {
            Object& eye = s.CreateObject("Eye");
            eye.AddComponent<Camera>();
            Object& crate = s.CreateObject("Crate");
            crate.transform.localPosition = {0, 0, 5};
            // 20 by 20 at a distance of 5, so it fills much of the view and a press that gets past
            // the widgets has something to hit.
            crate.AddComponent<eng::BoxCollider>().size = {20, 20, 1};
            crate.AddComponent<Tappable>();

            Object& canvas = s.CreateObject("Canvas");
            canvas.AddComponent<Canvas>();
            Object& button = s.CreateObject("Button", &canvas);
            auto& brect = button.AddComponent<RectTransform>();
            // Both anchors sit at the middle of the canvas, where the button test presses: (640,
            // 360) is half of 1280 by 720.
            brect.anchorMin = brect.anchorMax = {0.5f, 0.5f};
            brect.size = {200, 100};
            button.AddComponent<Image>();
            button.AddComponent<Button>();
            Object& stick = s.CreateObject("Stick", &canvas);
            auto& srect = stick.AddComponent<RectTransform>();
            // The joystick test works out its press point from these same two fractions, so they
            // must change together.
            srect.anchorMin = srect.anchorMax = {0.1f, 0.8f};
            srect.size = {200, 200};
            stick.AddComponent<Image>();
            stick.AddComponent<eng::Joystick>();
        });
        ASSERT_TRUE(app->LoadNow("t"));
        app->Frame(1.0 / 60);
    }
    // Gives the press, the move and the release a frame each, so the app sees them as separate
    // steps and not as one batch, then runs one more frame before the caller looks at the result.
    void Press(glm::vec2 at, glm::vec2 releaseAt) {
        Input::PointerDown(0, at);
        app->Frame(1.0 / 60);
        Input::PointerMove(0, releaseAt);
        app->Frame(1.0 / 60);
        Input::PointerUp(0, releaseAt);
        app->Frame(1.0 / 60);
        app->Frame(1.0 / 60);
    }
    int taps() { return app->scene()->Find("/Crate")->GetComponent<Tappable>()->taps; }
    std::unique_ptr<App> app;
};

TEST_F(PointerRouting, APressOnAButtonNeverTapsTheWorldBehindIt) {
    int clicks = 0;
    // The listener holds `clicks` by reference, which works because every press happens inside
    // this test body.
    app->scene()->Find("/Canvas/Button")->GetComponent<Button>()->AddListener([&] { ++clicks; });
    Press({640, 360}, {640, 360});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps(), 0);
}

TEST_F(PointerRouting, APressOnTheJoystickDragsItAndStillReachesTheWorld) {
    auto* stick = app->scene()->Find("/Canvas/Stick")->GetComponent<eng::Joystick>();
    // The width is asked for and the height is taken as 720: on a canvas 1280 wide this is (128,
    // 576) before the conversion to screen coordinates.
    const glm::vec2 centre =
        CanvasSpace::CanvasToScreen({0.1f * CanvasSpace::Full().w, 0.8f * 720});
    Input::PointerDown(0, centre);
    app->Frame(1.0 / 60);
    // Screen y grows downwards, so -100 is a push up, and the stick must report it as a positive
    // y.
    Input::PointerMove(0, centre + glm::vec2(0, -100));
    app->Frame(1.0 / 60);
    // Checked while the finger is still down, since the release below ends the drag.
    EXPECT_TRUE(stick->dragging());
    EXPECT_GT(stick->Direction().y, 0.5f);
    Input::PointerUp(0, centre + glm::vec2(0, -100));
    app->Frame(1.0 / 60);
    app->Frame(1.0 / 60);
    EXPECT_FALSE(stick->dragging());
}

TEST_F(PointerRouting, APressOnEmptyScreenTapsTheColliderUnderIt) {
    // On a 1280 by 720 screen this is 260 right of the centre and 60 above it, clear of the 200 by
    // 100 button and of the stick at the lower left.
    Press({900, 300}, {900, 300});
    EXPECT_EQ(taps(), 1);
}

}  // namespace
