/*
 * Moves a keyboard and gamepad focus around a small page of controls and checks where it lands,
 * what it presses and when it is withdrawn. The tests feed raw events to Input and then run
 * frames, in which Input::BeginFrame goes ahead of UiFocus::Update so that the update sees the
 * events just fed. Results are read back through UiFocus::Shown, the slider's value and the click
 * count kept per button. Input's state is static, so the fixture resets it after a test as well as
 * before.
 */
#include "engine/ui/focus.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/look_field.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_rig.h"
#include "tests/fresh_start.h"
#include "tests/test_support.h"

using namespace eng;

namespace {

// A page of five controls on a 1280×720 screen, and a sixth hidden under a panel:
//     A   B   C
//     D   S   (E, covered)
// S is a slider from 0 to 1.
class Focus : public test_support::FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        Screen::width = 1280;
        Screen::height = 720;
        canvas = &scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        for (auto [name, x, y] : {std::tuple{"A", 300, 200},
                                  {"B", 640, 200},
                                  {"C", 980, 200},
                                  {"D", 300, 400},
                                  {"E", 980, 400}}) {
            auto& b = Widget(name, {x, y}, {160, 60}).AddComponent<Button>();
            // The listener keeps its own copy of the name, since the loop's binding is gone by the
            // time a click comes.
            b.AddListener([this, n = std::string(name)] { ++clicks[n]; });
        }
        slider = &Widget("S", {640, 400}, {200, 40}).AddComponent<Slider>();
        // Made after E, so it lies on top: it spans x 830 to 1130 and y 300 to 500, which takes in
        // all of E (900 to 1060 by 370 to 430).
        Widget("Cover", {980, 400}, {300, 200}).AddComponent<Image>();
        scene.Load();
    }
    void TearDown() override { Input::Reset(); }

    Object& Widget(const std::string& name, glm::vec2 centre, glm::vec2 size) {
        return test_support::AddWidget(scene, canvas, name, centre, size);
    }
    void Frame() {
        Input::BeginFrame();
        UiFocus::Update(scene);
    }
    // The key is down for one frame and up for the next, so the same key twice in a row counts as
    // two presses.
    void Press(Key k) {
        Input::KeyDown(k);
        Frame();
        Input::KeyUp(k);
        Frame();
    }
    std::string Focused() {
        Object* f = UiFocus::Shown(scene);
        return f ? f->name() : "none";
    }

    Scene scene{"page"};
    Object* canvas = nullptr;
    Slider* slider = nullptr;
    std::map<std::string, int> clicks;
};

struct Walk {
    const char* what;
    std::vector<Key> keys;
    const char* focused;
    float sliderValue;
};

class FocusWalks : public Focus, public ::testing::WithParamInterface<Walk> {};

TEST_P(FocusWalks, MoveTheFocusToTheNearestControlThatWay) {
    for (Key k : GetParam().keys) Press(k);
    EXPECT_EQ(Focused(), GetParam().focused);
    EXPECT_FLOAT_EQ(slider->value(), GetParam().sliderValue);
    // A button has no entry until it is clicked, so an empty map means the walk pressed nothing on
    // its way.
    EXPECT_TRUE(clicks.empty());
}

// y grows downwards, so Down goes from the row at 200 to the row at 400. In the slider walks Tab
// shows A, Down reaches D and the first Right enters S; only the Rights after that move the
// slider, 0.1 each, so three of them give 0.2. Six Tabs pass A, B, C, D and S and come back to A.
INSTANTIATE_TEST_SUITE_P(
    Keys, FocusWalks,
    ::testing::Values(
        Walk{"the first key shows it on the first control", {Key::Down}, "A", 0},
        Walk{"right", {Key::Tab, Key::Right}, "B", 0},
        Walk{"right twice", {Key::Tab, Key::Right, Key::Right}, "C", 0},
        Walk{"no further than the last", {Key::Tab, Key::Right, Key::Right, Key::Right}, "C", 0},
        Walk{"down keeps to the column", {Key::Tab, Key::Right, Key::Down}, "S", 0},
        Walk{"down passes over a covered control",
             {Key::Tab, Key::Right, Key::Right, Key::Down},
             "S",
             0},
        Walk{"left and right move a slider",
             {Key::Tab, Key::Down, Key::Right, Key::Right, Key::Right},
             "S",
             0.2f},
        Walk{"up leaves a slider",
             {Key::Tab, Key::Down, Key::Right, Key::Right, Key::Up},
             "B",
             0.1f},
        Walk{"tab steps in draw order", {Key::Tab, Key::Tab, Key::Tab}, "C", 0},
        Walk{"tab wraps round",
             {Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Tab},
             "A",
             0}),
    test_support::CaseName<Walk>);

TEST_F(Focus, EnterPressesTheFocusedButtonOnce) {
    Press(Key::Tab);
    Press(Key::Right);
    Press(Key::Enter);
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"B", 1}}));
}

TEST_F(Focus, TheSouthButtonSelectsWhileTheFocusIsShownAndTapsTheCrosshairOtherwise) {
    // Not shown: A is a press at the middle of the screen, as in a level.
    Input::PadButtonDown(PadButton::South);
    Frame();
    ASSERT_NE(Input::FindPointer(Input::kPadId), nullptr);
    Input::PadButtonUp(PadButton::South);
    Frame();
    Frame();
    // Shown: A presses the focused control and nothing at the crosshair.
    Input::PadButtonDown(PadButton::DPadRight);
    Frame();
    Input::PadButtonUp(PadButton::DPadRight);
    Frame();
    Input::PadButtonDown(PadButton::South);
    Frame();
    EXPECT_EQ(Input::FindPointer(Input::kPadId), nullptr);
    Input::PadButtonUp(PadButton::South);
    Frame();
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"A", 1}}));
}

TEST_F(Focus, TheMouseHidesIt) {
    Press(Key::Tab);
    ASSERT_EQ(Focused(), "A");
    // Moving is enough; no mouse button goes down.
    Input::PointerMove(Input::kMouseId, {10, 10});
    Frame();
    EXPECT_EQ(Focused(), "none");
}

TEST_F(Focus, IsNotOfferedWhilePlayControlsCanBeReached) {
    // The strip covers y 600 to 700, clear of the other controls, so the focus is not withheld
    // because something lies over them.
    Object& look = Widget("Look", {640, 650}, {1280, 100});
    look.AddComponent<LookField>();
    scene.Find("/Canvas/Look")->SetActive(true);
    Press(Key::Tab);
    Press(Key::Enter);
    EXPECT_EQ(Focused(), "none");
    EXPECT_TRUE(clicks.empty());
}

}  // namespace
