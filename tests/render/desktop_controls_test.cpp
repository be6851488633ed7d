// The desktop's controls on the game's own App, without a window: SDL events through the
// mapper into the engine's input, the keys on the joystick, the captured mouse on the look
// field, and a click at the crosshair tapping the world or a button there.
#include "render/desktop_controls.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/setup.h"
#include "engine/core/camera.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/look_field.h"
#include "engine/ui/rect.h"
#include "game/player/FirstPersonController.h"
#include "game/player/MyScript.h"
#include "render/input_mapper.h"
#include "tests/engine/ui/ui_rig.h"
#include "tests/fresh_start.h"
#include "tests/player_rig.h"

namespace render {
namespace {

using namespace eng;

// Put on the crate to count the taps that reach the world, so a test can tell a tap on the crate
// from one the button took.
struct Tappable : Component {
    int taps = 0;
    void OnTap() { ++taps; }
};

// The floor box is 1 high and centred at y = -0.5, so its top lies at y = 0. The crate stands
// ahead of the player on +z and is 4 wide and 4 high, large enough to fill the crosshair.
void BuildLevel(Scene& s) {
    Object& floor = s.CreateObject("Floor");
    floor.transform.localPosition = {0, -0.5f, 0};
    floor.AddComponent<BoxCollider>().size = {200, 1, 200};
    Object& crate = s.CreateObject("Crate");
    crate.transform.localPosition = {0, 1.6f, 6};
    crate.AddComponent<BoxCollider>().size = {4, 4, 1};
    crate.AddComponent<Tappable>();

    Object& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    Object& controls = s.CreateObject("Controls", &canvas);
    controls.AddComponent<RectTransform>();
    // The touch controls come before the player, which is given their joystick and look field. The
    // joystick sits under Controls, so hiding that panel hides it too.
    const auto touch = test_support::AddTouchControls(s, canvas, controls, false);
    Object& button = s.CreateObject("Button", &canvas);
    auto& brect = button.AddComponent<RectTransform>();
    // Anchored to the middle of the screen, so once shown it covers the crosshair.
    brect.anchorMin = brect.anchorMax = {0.5f, 0.5f};
    brect.size = {120, 80};
    button.AddComponent<Image>();
    button.AddComponent<Button>();
    // Starts hidden so that the first click has only the crate to hit.
    button.SetActive(false);

    test_support::AddPlayer(s, 0.2f, touch.joystick, touch.look);
}

// The zeroed event leaves every field a test does not set at 0.
SDL_Event Event(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

class Desktop : public test_support::FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        // The same size is passed to each mapper.Handle call below, which puts the crosshair at
        // (640, 360).
        Screen::width = 1280;
        Screen::height = 720;
        app = karanlik::MakeGameApp();
        app->RegisterScene("level", BuildLevel);
        ASSERT_TRUE(app->LoadNow("level"));
        Frames(1);
    }
    // Input is static and outlives the fixture, so a key still held at the end of a test would
    // otherwise carry into the next.
    void TearDown() override { Input::Reset(); }

    // What the window does each frame: the mapper's events into the engine, the controls,
    // then the frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Events and controls go in before the frame runs, so a key handled just before
            // Frames(1) already counts in that frame.
            for (const InputEvent& e : mapper.TakeEvents()) Input::Feed(e);
            controls.Apply(app->scene(), mapper.move(), mapper.TakeLook());
            app->Frame(1.0 / 60.0);
        }
    }
    // Only queues the event in the mapper; the engine sees nothing until Frames runs.
    void Key(Uint32 type, SDL_Scancode code) {
        SDL_Event e = Event(type);
        e.key.keysym.scancode = code;
        mapper.Handle(e, 1280, 720);
    }
    void Click() {
        // Press and release are both queued before a frame runs, so they reach the engine
        // together; the three frames after them let the tap play out.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e = Event(type);
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = e.button.y = 5;  // a captured mouse's place is meaningless
            mapper.Handle(e, 1280, 720);
        }
        Frames(3);
    }
    // The path must exist, as the result is dereferenced unchecked. Hidden objects are found too,
    // such as the button before it is shown.
    Object& Find(const char* path) { return *app->scene()->Find(path); }
    eng::Joystick& stick() {
        return *Find("/Canvas/Controls/Joystick").GetComponent<eng::Joystick>();
    }

    std::unique_ptr<App> app;
    InputMapper mapper;
    DesktopControls controls;
};

TEST_F(Desktop, MovementKeysHoldTheJoystickAndLetGoWhenReleased) {
    const glm::vec3 start = Find("/Player").transform.position();
    Key(SDL_KEYDOWN, SDL_SCANCODE_W);
    Frames(30);
    EXPECT_EQ(stick().Direction(), glm::vec2(0, 1));
    EXPECT_TRUE(Find("/Canvas/Footstep").activeSelf());
    EXPECT_GT(Find("/Player").transform.position().z - start.z, 0.5f) << "walked forward";
    Key(SDL_KEYUP, SDL_SCANCODE_W);
    Frames(1);
    EXPECT_EQ(stick().Direction(), glm::vec2(0, 0));
    EXPECT_FALSE(stick().dragging());
    EXPECT_FALSE(Find("/Canvas/Footstep").activeSelf());
}

TEST_F(Desktop, AHiddenJoystickIsLetGoAndNotHeld) {
    Key(SDL_KEYDOWN, SDL_SCANCODE_D);
    Frames(1);
    EXPECT_EQ(stick().Direction(), glm::vec2(1, 0));
    // D is never released here, so the stick's return to zero comes from the hidden panel alone.
    Find("/Canvas/Controls").SetActive(false);  // caught: the controls panel goes
    Frames(2);
    EXPECT_EQ(stick().Direction(), glm::vec2(0, 0));
    EXPECT_FALSE(stick().dragging());
}

TEST_F(Desktop, TheCapturedMouseTurnsRightAndLooksUpWhenMovedThatWay) {
    mapper.SetCaptured(true);
    SDL_Event e = Event(SDL_MOUSEMOTION);
    e.motion.xrel = 50;
    // SDL's y grows downwards, so a negative yrel is an upward move.
    e.motion.yrel = -40;  // away from the player
    mapper.Handle(e, 1280, 720);
    Frames(3);
    const Transform& eye = Find("/Player/Camera").transform;
    // The player starts out facing +z, so a positive y means up and a positive x means right; 0.05
    // is about 3 degrees.
    EXPECT_GT(eye.forward().y, 0.05f) << "looks up";
    EXPECT_GT(eye.forward().x, 0.05f) << "turned right";
}

TEST_F(Desktop, ACapturedClickTapsTheWorldAtTheCrosshairOrTheButtonThere) {
    mapper.SetCaptured(true);
    Click();
    EXPECT_EQ(Find("/Crate").GetComponent<Tappable>()->taps, 1);

    int clicks = 0;
    Find("/Canvas/Button").GetComponent<Button>()->AddListener([&] { ++clicks; });
    Find("/Canvas/Button").SetActive(true);
    // One frame with the button shown before the click arrives.
    Frames(1);
    Click();
    EXPECT_EQ(clicks, 1);
    // The count would be 2 if the press had also gone through to the crate.
    EXPECT_EQ(Find("/Crate").GetComponent<Tappable>()->taps, 1) << "the button took the press";
}

}  // namespace
}  // namespace render
