// A gamepad through the input module: each button stands for what the game already answers
// (a press at the crosshair, the back, pause, light and battery keys), the sticks read with
// their dead zone, a pulled-out pad lets go of everything, and which input is in use decides
// whether the on-screen controls are drawn.
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/input/input.h"
#include "tests/fresh_start.h"
#include "tests/test_support.h"

using namespace eng;

namespace {

class Gamepad : public test_support::FreshEngine {
protected:
    // Input is reached through static calls and outlives the fixture, so a button or key still
    // held here would otherwise carry over into the next test.
    void TearDown() override { Input::Reset(); }
};

struct ButtonCase {
    const char* what;
    PadButton button;
    Key key;  ///< the key it stands for; None for the press at the crosshair
};

class GamepadButton : public Gamepad, public ::testing::WithParamInterface<ButtonCase> {};

// Follows one press over three frames. The button and its key go down together, the down edge
// lasts a single frame while the key stays held, and the release shows as the key's up edge.
// Events fed between frames are checked only after the next BeginFrame.
TEST_P(GamepadButton, StandsForItsKeyWhileHeld) {
    const ButtonCase& c = GetParam();
    Input::PadButtonDown(c.button);
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetPadButton(c.button));
    EXPECT_TRUE(Input::GetPadButtonDown(c.button));
    EXPECT_TRUE(Input::GetKeyDown(c.key));
    EXPECT_TRUE(Input::GetKey(c.key));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPadButtonDown(c.button));
    EXPECT_TRUE(Input::GetKey(c.key));
    Input::PadButtonUp(c.button);
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPadButton(c.button));
    EXPECT_TRUE(Input::GetKeyUp(c.key));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, GamepadButton,
    ::testing::Values(ButtonCase{"east is back", PadButton::East, Key::Escape},
                      ButtonCase{"start pauses", PadButton::Start, Key::Pause},
                      ButtonCase{"right shoulder light", PadButton::RightShoulder, Key::F},
                      ButtonCase{"left shoulder battery", PadButton::LeftShoulder, Key::R}),
    test_support::CaseName<ButtonCase>);

// The press acts as a pointer with its own id, placed at half the screen's width and height. It
// stays listed for the frame in which it ended and is gone in the one after.
TEST_F(Gamepad, SouthPressesAndReleasesAtTheMiddleOfTheScreen) {
    Input::PadButtonDown(PadButton::South);
    Input::BeginFrame();
    const Pointer* p = Input::FindPointer(Input::kPadId);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->phase, PointerPhase::Began);
    EXPECT_EQ(p->position, glm::vec2(Screen::width / 2.0f, Screen::height / 2.0f));
    EXPECT_FALSE(Input::touchSupported()) << "the pad's press is no touch";
    Input::PadButtonUp(PadButton::South);
    Input::BeginFrame();
    // Looked up again rather than reusing `p`, which was fetched before the later BeginFrame
    // calls.
    ASSERT_NE(Input::FindPointer(Input::kPadId), nullptr);
    EXPECT_EQ(Input::FindPointer(Input::kPadId)->phase, PointerPhase::Ended);
    Input::BeginFrame();
    EXPECT_EQ(Input::FindPointer(Input::kPadId), nullptr);
}

// The dead zone is 0.2 and the rest is stretched back to the range 0 to 1. (0.15, -0.1) has length
// 0.18 and reads as zero; (1, 1) has length 1.41 and is cut to length 1, so 0.7071 on each axis.
TEST_F(Gamepad, SticksHaveADeadZoneAndReachFullDeflection) {
    const std::pair<glm::vec2, glm::vec2> cases[] = {
        {{0.15f, -0.1f}, {0.0f, 0.0f}},  // resting off-centre
        {{0.6f, 0.0f}, {0.5f, 0.0f}},    // (0.6 - 0.2) / 0.8
        {{0.0f, -1.0f}, {0.0f, -1.0f}},
        {{1.0f, 1.0f}, {0.7071f, 0.7071f}},  // a corner is no faster than full ahead
    };
    for (const auto& [raw, read] : cases) {
        // Both axes are sent for every case, since an axis left out could still hold the value of
        // the case before.
        Input::PadAxisMoved(PadAxis::RightX, raw.x);
        Input::PadAxisMoved(PadAxis::RightY, raw.y);
        Input::BeginFrame();
        const glm::vec2 got = Input::PadStick(true);
        EXPECT_NEAR(got.x, read.x, 1e-3f) << raw.x << "," << raw.y;
        EXPECT_NEAR(got.y, read.y, 1e-3f) << raw.x << "," << raw.y;
        // The left stick was never moved, so this catches right-stick values leaking into it.
        EXPECT_EQ(Input::PadStick(false), glm::vec2(0.0f));
    }
}

TEST_F(Gamepad, UnpluggedItLetsGoOfEverything) {
    Input::PadButtonDown(PadButton::RightShoulder);
    Input::PadAxisMoved(PadAxis::LeftY, 1.0f);
    Input::BeginFrame();
    // Makes sure the button had registered as F first; otherwise the checks after the removal
    // would pass without proving anything.
    ASSERT_TRUE(Input::GetKey(Key::F));
    Input::PadRemoved();
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetPadButton(PadButton::RightShoulder));
    EXPECT_FALSE(Input::GetKey(Key::F));
    EXPECT_EQ(Input::PadStick(false), glm::vec2(0.0f));
}

TEST_F(Gamepad, ButtonNamesAsPlayScriptsWriteThem) {
    const std::pair<const char*, PadButton> names[] = {
        {"a", PadButton::South},          {"B", PadButton::East},
        {"start", PadButton::Start},      {"lb", PadButton::LeftShoulder},
        {"RB", PadButton::RightShoulder}, {"up", PadButton::DPadUp}};
    for (auto [name, button] : names) {
        // Preset to a value that no case expects, so a call that returns true without setting `b`
        // still fails.
        PadButton b = PadButton::Count;
        EXPECT_TRUE(Input::PadButtonFromName(name, b)) << name;
        EXPECT_EQ(b, button) << name;
    }
    PadButton b;
    // Only the return value is checked for an unknown name; `b` has no value here and must not be
    // read.
    EXPECT_FALSE(Input::PadButtonFromName("z", b));
}

// What each input does to the on-screen controls: touch brings them, the rest hide them.
TEST_F(Gamepad, TheInputInUseDecidesWhetherTheTouchControlsShow) {
    struct Step {
        const char* what;
        void (*feed)();
        bool touch;
    };
    // The order matters, because the steps share one input state. Each step flips the answer of
    // the one before, except the stick inside its dead zone, which has to leave the finger's
    // answer standing.
    const Step steps[] = {
        {"a key", [] { Input::KeyDown(Key::W); }, false},
        {"a finger",
         [] {
             // W from the first step is never released, so a key that is merely held must not win
             // over a new touch.
             Input::PointerDown(0, {100, 100});
         },
         true},
        {"the captured mouse",
         [] {
             Input::MouseLook({3, 0});
         },
         false},
        {"a second finger",
         [] {
             // Every touch uses a fresh id because no finger is lifted during the test; the same
             // id again would not be a new press.
             Input::PointerDown(1, {200, 100});
         },
         true},
        {"the free mouse",
         [] {
             Input::PointerMove(Input::kMouseId, {5, 5});
         },
         false},
        {"a finger again",
         [] {
             Input::PointerDown(2, {300, 100});
         },
         true},
        {"a stick inside its dead zone", [] { Input::PadAxisMoved(PadAxis::LeftX, 0.1f); }, true},
        {"a stick pushed", [] { Input::PadAxisMoved(PadAxis::LeftX, 0.9f); }, false},
        {"a finger once more",
         [] {
             // The stick is still at 0.9 from the step before; only its movement hid the controls,
             // so the touch brings them back.
             Input::PointerDown(3, {400, 100});
         },
         true},
        {"a pad button", [] { Input::PadButtonDown(PadButton::South); }, false},
    };
    EXPECT_TRUE(Input::touchInUse()) << "at start";
    for (const Step& s : steps) {
        s.feed();
        Input::BeginFrame();
        EXPECT_EQ(Input::touchInUse(), s.touch) << s.what;
    }
}

}  // namespace
