/*
 * Feeds finger, key and gamepad events to the shared Input state, steps the app by fixed frames,
 * and checks what the on-screen joystick and look field then report and which controls are drawn.
 * A test first calls Start, which loads the scene and runs one frame, then sends events and runs
 * another frame before reading results. Finger positions and handle offsets are screen pixels with
 * y down, while stick directions and look drags have y up, so expected values often change sign
 * between the two.
 */
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/ui/joystick.h"
#include "engine/ui/look_field.h"
#include "engine/ui/rect.h"
#include "engine/ui/touch_controls.h"
#include "engine/ui/ui.h"
#include "tests/engine/ui/ui_rig.h"
#include "tests/fresh_start.h"

using namespace eng;

namespace {
// A fixed step keeps results that depend on time exact, such as the look distance a held gamepad
// stick gives in one frame.
constexpr double kFrame = 1.0 / 60.0;
// The half width is the scale of the stick: a finger 30 pixels from the centre gives 0.3, and one
// 100 or more away gives full deflection.
const glm::vec2 kStick(200, 520);  // joystick centre, screen pixels; half width 100
const glm::vec2 kLook(960, 360);   // inside the look field (the right half)

// The on-screen controls of a 1280×720 screen: the stick at the lower left with its handle
// and footstep, the look field over the right half.
void BuildControls(Scene& s) {
    Object& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    test_support::AddTouchControls(s, canvas, canvas, true);
}

class DragArea : public test_support::FreshEngine {
protected:
    // The input system is added ahead of the UI system, and the scene is registered under the name
    // that Start loads.
    void SetUp() override {
        FreshEngine::SetUp();
        app.AddSystem(std::make_shared<InputSystem>());
        app.AddSystem(std::make_shared<UiSystem>());
        app.RegisterScene("controls", BuildControls);
    }
    // Several tests end with a finger still down or an axis held, and Input is reached through
    // static calls, so that state would otherwise carry into the next test.
    void TearDown() override { Input::Reset(); }
    // Uses EXPECT because a fatal ASSERT can't be used in a function that returns a value. The
    // extra frame lets the new scene run once before any event arrives.
    Scene& Start() {
        EXPECT_TRUE(app.LoadNow("controls"));
        app.Frame(kFrame);
        return *app.scene();
    }
    App app;
};

// --- the joystick --------------------------------------------------------------------

TEST_F(DragArea, FootstepShowsExactlyWhileTheStickIsDragged) {
    Scene& s = Start();
    Object& footstep = *s.Find("/Canvas/Footstep");
    auto& stick = *s.Find("/Canvas/Joystick")->GetComponent<Joystick>();
    auto& handle = *s.Find("/Canvas/Joystick/Handle")->GetComponent<RectTransform>();
    EXPECT_FALSE(footstep.activeSelf()) << "hidden at level start";
    // The press gets a frame of its own, so that pressing and dragging can be told apart.
    Input::PointerDown(2, kStick);
    app.Frame(kFrame);
    EXPECT_FALSE(footstep.activeSelf()) << "a press alone is no drag";
    // 300 pixels up is three times the half width, so the direction is cut to length 1 and the
    // handle to 100 pixels. The handle keeps the screen's negative y, while the direction reads
    // +1.
    Input::PointerMove(2, kStick + glm::vec2(0, -300));
    app.Frame(kFrame);
    EXPECT_TRUE(footstep.activeSelf());
    EXPECT_EQ(stick.Direction(), glm::vec2(0, 1));
    EXPECT_EQ(handle.offset, glm::vec2(0, -100)) << "the handle stops at the ring";
    Input::PointerUp(2, kStick + glm::vec2(0, -300));
    app.Frame(kFrame);
    EXPECT_FALSE(footstep.activeSelf());
    EXPECT_EQ(stick.Direction(), glm::vec2(0, 0));
    EXPECT_EQ(handle.offset, glm::vec2(0, 0));
}

// One drag from the stick's centre and its expected result. Finger and handle are pixel offsets
// with y down; direction has y up.
struct AxisCase {
    const char* option;
    // Scales how far the handle travels but not the direction: at 0.5 a finger at (30, -40) moves
    // the handle to (15, -20), and the direction stays (0.3, 0.4).
    float handleRange;
    glm::vec2 finger;
    glm::vec2 direction;
    glm::vec2 handle;
};

class Axes : public DragArea, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(Axes, TheAxisOptionAndHandleRangeShapeTheOutput) {
    Scene& s = Start();
    auto& stick = *s.Find("/Canvas/Joystick")->GetComponent<Joystick>();
    // Both settings are changed on the live component before the press, so the whole drag runs
    // under them.
    stick.AxisOptions = GetParam().option;
    stick.HandleRange = GetParam().handleRange;
    Input::PointerDown(2, kStick);
    app.Frame(kFrame);
    Input::PointerMove(2, kStick + GetParam().finger);
    app.Frame(kFrame);
    // Compared with a tolerance, since values such as 0.3 have no exact float form.
    EXPECT_NEAR(stick.Direction().x, GetParam().direction.x, 1e-5f);
    EXPECT_NEAR(stick.Direction().y, GetParam().direction.y, 1e-5f);
    const glm::vec2 h = s.Find("/Canvas/Joystick/Handle")->GetComponent<RectTransform>()->offset;
    EXPECT_NEAR(h.x, GetParam().handle.x, 1e-3f);
    EXPECT_NEAR(h.y, GetParam().handle.y, 1e-3f);
}

// An axis that is switched off reads zero in both direction and handle. In the last case the
// finger is 500 pixels away, so (300, 400) is scaled to length 1 as (0.6, 0.8), giving a handle at
// (60, 80) and a direction of (0.6, -0.8).
INSTANTIATE_TEST_SUITE_P(
    DragArea, Axes,
    ::testing::Values(AxisCase{"Both", 1.0f, {30, -40}, {0.3f, 0.4f}, {30, -40}},
                      AxisCase{"Both", 0.5f, {30, -40}, {0.3f, 0.4f}, {15, -20}},
                      AxisCase{"Horizontal", 1.0f, {30, -40}, {0.3f, 0}, {30, 0}},
                      AxisCase{"Vertical", 1.0f, {30, -40}, {0, 0.4f}, {0, -40}},
                      AxisCase{"Both", 1.0f, {300, 400}, {0.6f, -0.8f}, {60, 80}}));

// --- the look field ------------------------------------------------------------------

TEST_F(DragArea, TheLookFieldReportsEachFrameTheDragOfTheFingerThatPressedIt) {
    Scene& s = Start();
    auto& field = *s.Find("/Canvas/Look")->GetComponent<LookField>();
    Input::PointerDown(0, kStick);  // another finger, steering
    Input::PointerDown(1, kLook);
    app.Frame(kFrame);
    EXPECT_TRUE(field.Pressed);
    EXPECT_EQ(field.TouchDist, glm::vec2(0, 0)) << "a press alone is no drag";
    // Both fingers move in the same frame. The steering finger's 100 pixels must not show up in
    // the look field's drag.
    Input::PointerMove(0, kStick + glm::vec2(0, -100));
    Input::PointerMove(1, kLook + glm::vec2(10, -5));
    app.Frame(kFrame);
    EXPECT_EQ(field.TouchDist, glm::vec2(10, 5)) << "pixels, y up";
    // The drag is a per-frame amount, not a running total, so a frame without movement brings it
    // back to zero.
    app.Frame(kFrame);
    EXPECT_EQ(field.TouchDist, glm::vec2(0, 0)) << "a still finger drags nothing";
    // An injected drag is already y up, so it comes out unchanged on the next frame, even though
    // the finger is still down and still.
    field.InjectDrag({3, 4});
    app.Frame(kFrame);
    EXPECT_EQ(field.TouchDist, glm::vec2(3, 4));
    Input::PointerUp(1, kLook + glm::vec2(10, -5));
    app.Frame(kFrame);
    EXPECT_FALSE(field.Pressed);
    app.Frame(kFrame);
    EXPECT_EQ(field.TouchDist, glm::vec2(0, 0));
}

// --- a gamepad's sticks, and which controls are drawn -------------------------------------

TEST_F(DragArea, TheLeftStickSteersTheJoystickAndTheRightOneDragsTheLookField) {
    Scene& s = Start();
    auto& stick = *s.Find("/Canvas/Joystick")->GetComponent<Joystick>();
    auto& look = *s.Find("/Canvas/Look")->GetComponent<LookField>();
    // Gamepad axes here need no flip: +1 on this axis gives a direction of (0, 1), and the
    // footstep shows as it does for a finger drag.
    Input::PadAxisMoved(PadAxis::LeftY, 1.0f);
    Input::PadAxisMoved(PadAxis::RightX, -1.0f);
    app.Frame(kFrame);
    EXPECT_EQ(stick.Direction(), glm::vec2(0, 1));
    EXPECT_TRUE(s.Find("/Canvas/Footstep")->activeSelf());
    // Full deflection for one frame of 1/60 s.
    EXPECT_NEAR(look.TouchDist.x, -LookField::kPadLookSpeed / 60.0f, 1e-3f);
    // The right stick's vertical axis was never moved, so exact zero is expected.
    EXPECT_EQ(look.TouchDist.y, 0.0f);
    // A small leftover deflection must give exactly zero, not 0.1, and must hide the footstep
    // again.
    Input::PadAxisMoved(PadAxis::LeftY, 0.1f);  // back inside the dead zone
    Input::PadAxisMoved(PadAxis::RightX, 0.0f);
    app.Frame(kFrame);
    EXPECT_EQ(stick.Direction(), glm::vec2(0, 0)) << "let go as a lifted finger";
    EXPECT_FALSE(s.Find("/Canvas/Footstep")->activeSelf());
    EXPECT_EQ(look.TouchDist, glm::vec2(0, 0));
}

TEST_F(DragArea, AFingerOnTheJoystickOverridesTheStick) {
    Scene& s = Start();
    auto& stick = *s.Find("/Canvas/Joystick")->GetComponent<Joystick>();
    // The gamepad stick is held fully right throughout. If the two inputs were added together, the
    // direction below would have an x part.
    Input::PadAxisMoved(PadAxis::LeftX, 1.0f);
    Input::PointerDown(0, kStick);
    app.Frame(kFrame);
    Input::PointerMove(0, kStick + glm::vec2(0, 100));  // the finger pulls back
    app.Frame(kFrame);
    EXPECT_EQ(stick.Direction(), glm::vec2(0, -1));
}

TEST_F(DragArea, MarkedControlsAreDrawnOnlyWhileTouchIsInUse) {
    Scene& s = Start();
    Object& canvas = *s.Find("/Canvas");
    Object& stick = *s.Find("/Canvas/Joystick");
    Object& knob = *s.Find("/Canvas/Joystick/Handle");
    // Only the joystick is marked. Its handle is a child and follows it, while the canvas above it
    // is unaffected.
    stick.AddComponent<TouchControls>();
    EXPECT_TRUE(TouchControls::Drawn(knob)) << "at start";
    Input::KeyDown(Key::W);
    app.Frame(kFrame);
    EXPECT_FALSE(TouchControls::Drawn(stick));
    EXPECT_FALSE(TouchControls::Drawn(knob)) << "with the group it is in";
    EXPECT_TRUE(TouchControls::Drawn(canvas)) << "unmarked";
    // The touch lands well away from the joystick, whose left edge is at x = 100, so a touch
    // anywhere brings the controls back.
    Input::PointerDown(0, {20, 20});
    app.Frame(kFrame);
    EXPECT_TRUE(TouchControls::Drawn(knob)) << "back at the first touch";
}

}  // namespace
