// Real SDL game-controller events from SDL's virtual joystick, through the front end's input
// mapper into the engine: plugged in, its sticks and buttons arrive as the engine's gamepad
// input (move, look, the press at the crosshair, pause); pulled out, everything lets go.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "render/input_mapper.h"
#include "tests/fresh_start.h"

namespace {

using eng::Input;
using eng::PadAxis;
using eng::PadButton;

class VirtualPad : public test_support::FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        std::string error;
        ASSERT_TRUE(mapper_.StartGamepads(error)) << error;
        // A pad with every button and axis of SDL's standard layout, so SDL maps it as a
        // game controller.
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                            SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        Pump();
        ASSERT_EQ(mapper_.gamepads().count(), 1u) << "the plugged-in pad is opened";
        joystick_ = SDL_JoystickOpen(device_);  // our own handle, to move its controls
        ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (joystick_) SDL_JoystickClose(joystick_);
        if (device_ >= 0 && SDL_JoystickIsVirtual(device_)) SDL_JoystickDetachVirtual(device_);
        Input::Reset();
    }
    // Lets SDL turn the virtual pad's state into events and the mapper into engine input.
    void Pump() {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) mapper_.Handle(e, 1280, 720);
        for (const eng::InputEvent& ev : mapper_.TakeEvents()) Input::Feed(ev);
        Input::BeginFrame();
    }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, value);
        Pump();
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
        Pump();
    }

    render::InputMapper mapper_;
    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(VirtualPad, SticksMoveAndLookWithYUp) {
    Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away: forward
    EXPECT_NEAR(Input::PadStick(false).y, 1.0f, 1e-3f);
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    EXPECT_NEAR(Input::PadStick(true).x, 1.0f, 1e-3f);
    EXPECT_FALSE(Input::touchInUse()) << "the pad is the input in use";
    Axis(SDL_CONTROLLER_AXIS_RIGHTX, 0);
    EXPECT_EQ(Input::PadStick(true), glm::vec2(0.0f));
}

TEST_F(VirtualPad, ButtonsTapAtTheCrosshairAndPause) {
    Button(SDL_CONTROLLER_BUTTON_A, true);
    const eng::Pointer* p = Input::FindPointer(Input::kPadId);
    ASSERT_NE(p, nullptr) << "A presses";
    EXPECT_EQ(p->position, glm::vec2(640, 360));
    Button(SDL_CONTROLLER_BUTTON_A, false);
    ASSERT_NE(Input::FindPointer(Input::kPadId), nullptr);
    EXPECT_EQ(Input::FindPointer(Input::kPadId)->phase, eng::PointerPhase::Ended);
    Button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(Input::GetKeyDown(eng::Key::Pause));
    Button(SDL_CONTROLLER_BUTTON_START, false);
    Button(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_TRUE(Input::GetKeyDown(eng::Key::Escape));
}

TEST_F(VirtualPad, PulledOutItLetsGo) {
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    Button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    ASSERT_TRUE(Input::GetKey(eng::Key::F));
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0) << SDL_GetError();
    device_ = -1;
    Pump();
    EXPECT_EQ(mapper_.gamepads().count(), 0u);
    EXPECT_FALSE(Input::GetKey(eng::Key::F));
    EXPECT_EQ(Input::PadStick(false), glm::vec2(0.0f));
}

}  // namespace
