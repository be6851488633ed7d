/*
 * Tests walking and looking with the game's full set of systems in a bare level: a floor, a canvas
 * with touch controls and a player wired to them. Input comes in either as pointer events at
 * screen positions or straight through the joystick and look field. It passes through
 * FirstPersonController to the body and the camera, where the results are read as positions,
 * velocities and angles. A test may add objects through extra, which has to be set before Start()
 * loads the level. Input, Time and ViewSettings are static, so tests that change them put them
 * back.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/setup.h"
#include "engine/core/camera.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/platform/prefs.h"
#include "engine/platform/view_settings.h"
#include "engine/ui/joystick.h"
#include "engine/ui/look_field.h"
#include "engine/ui/rect.h"
#include "game/player/FirstPersonController.h"
#include "game/player/MyScript.h"
#include "tests/engine/ui/ui_rig.h"
#include "tests/fresh_start.h"
#include "tests/player_rig.h"
#include "tests/test_support.h"

using namespace eng;
using game::FirstPersonController;

namespace {
constexpr double kOneFrame = 1.0 / 60.0;
// Degrees turned per pixel dragged, so the expected angles below are pixels times 0.3.
constexpr float kSensitivity = 0.3f;
const glm::vec2 kStick(200, 520);  // joystick centre, screen pixels; half width 100
const glm::vec2 kLook(960, 360);   // inside the look field (the right half)

void BuildLevel(Scene& s) {
    Object& floor = s.CreateObject("Floor");
    // The box is 1 thick and centred half a unit down, which puts its top at y = 0.
    floor.transform.localPosition = {0, -0.5f, 0};
    floor.AddComponent<BoxCollider>().size = {200, 1, 200};

    Object& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    const auto controls = test_support::AddTouchControls(s, canvas, canvas, true);

    test_support::AddPlayer(s, kSensitivity, controls.joystick, controls.look).tag = "karakter";
}

class Player : public test_support::FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        app = karanlik::MakeGameApp();
        // The function runs when the level is loaded, not here, so extra is looked at only then.
        app->RegisterScene("level", [this](Scene& s) {
            BuildLevel(s);
            if (extra) extra(s);
        });
    }
    // A pause or a finger left by one test would stop or steer the next one's player.
    void TearDown() override {
        Input::Reset();
        Time::scale = 1.0f;
    }
    Scene& Start() {
        // An ASSERT would need a function that returns nothing, so the load is checked with
        // EXPECT.
        EXPECT_TRUE(app->LoadNow("level"));
        Run(0.5);  // settle on the floor
        return *app->scene();
    }
    void Run(double seconds) {
        // Rounded to whole frames, so that 0.1 s is 6 of them whatever the floating-point error.
        for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) app->Frame(kOneFrame);
    }
    Object& player() { return *app->scene()->Find("/Player"); }
    // Leaves out height, so settling on the floor does not count as travel.
    glm::vec3 Flat(glm::vec3 v) { return {v.x, 0, v.z}; }

    std::unique_ptr<App> app;
    std::function<void(Scene&)> extra;
};

// --- walking -------------------------------------------------------------------------

struct WalkCase {
    const char* name;
    glm::vec2
        finger;  // offset from the stick's centre in pixels (screen y grows down); none: no finger
    bool touch;
    float speed;
    // Not looked at in the cases with speed 0, where there is no direction to compare.
    glm::vec3 heading;  // expected direction of travel, world
    // Makes gtest name the case in its messages and not print its raw bytes.
    friend void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }
};

class Walking : public Player, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(Walking, TheStickSetsTheDirectionAndTheRuleSetsTheSpeed) {
    const WalkCase& wc = GetParam();
    Start();
    if (wc.touch) {
        Input::PointerDown(1, kStick);
        // The press gets a frame of its own, so the joystick has hold of the finger before it
        // moves.
        app->Frame(kOneFrame);
        Input::PointerMove(1, kStick + wc.finger);
    }
    // The first second brings the body up to a steady speed; only the half second after it is
    // measured.
    Run(1.0);
    const glm::vec3 from = player().transform.position();
    Run(0.5);
    const glm::vec3 travel = Flat(player().transform.position() - from);
    EXPECT_NEAR(glm::length(travel) / 0.5f, wc.speed, 0.05f);
    // Normalising a travel of zero would give no valid direction.
    if (wc.speed > 0) {
        // A dot product of 0.999 allows an error of about 2.5 degrees.
        EXPECT_GT(glm::dot(glm::normalize(travel), wc.heading), 0.999f);
    }
    EXPECT_NEAR(player().transform.eulerAngles().y, 0.0f, 1e-3f) << "walking never turns the view";
}

// A stick with any upward part walks at 8; sideways or backward it walks at 4. The length of the
// drag makes no difference: 50, 100 and 400 pixels up all give 8.
INSTANTIATE_TEST_SUITE_P(
    Player, Walking,
    ::testing::Values(
        WalkCase{"NoFinger", {0, 0}, false, 0.0f, {0, 0, 1}},
        WalkCase{"PressWithoutDrag", {0, 0}, true, 0.0f, {0, 0, 1}},
        WalkCase{"Up", {0, -100}, true, 8.0f, {0, 0, 1}},
        WalkCase{"UpRight", {70, -70}, true, 8.0f, glm::normalize(glm::vec3(1, 0, 1))},
        WalkCase{"HalfUp", {0, -50}, true, 8.0f, {0, 0, 1}},
        WalkCase{"FarBeyondTheRing", {0, -400}, true, 8.0f, {0, 0, 1}},
        WalkCase{"Down", {0, 100}, true, 4.0f, {0, 0, -1}},
        WalkCase{"DownRight", {60, 60}, true, 4.0f, glm::normalize(glm::vec3(1, 0, -1))},
        WalkCase{"Right", {100, 0}, true, 4.0f, {1, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

class WalkingAtAPitch : public Player, public ::testing::WithParamInterface<float> {};

// Forward is where the body faces, however far up or down the camera looks: straight up
// once walked the player backwards.
TEST_P(WalkingAtAPitch, ForwardFollowsTheYawAndBackwardIsItsOpposite) {
    Start();
    player().transform.SetEulerAngles({0, 30, 0});
    app->scene()->Find("/Player/Camera")->transform.SetLocalEulerAngles({GetParam(), 0, 0});
    // At a yaw of 30 degrees this is (0.5, 0, 0.87): yaw turns from +z towards +x.
    const glm::vec3 facing(std::sin(glm::radians(30.0f)), 0, std::cos(glm::radians(30.0f)));
    auto& stick = *app->scene()->Find("/Canvas/Joystick")->GetComponent<eng::Joystick>();
    for (const float y : {1.0f, -1.0f}) {
        stick.Hold({0, y});
        Run(0.5);
        const glm::vec3 from = player().transform.position();
        Run(0.5);
        const glm::vec3 travel = Flat(player().transform.position() - from);
        // Half a second at the slower speed of 4 already covers 2 units, so this catches a player
        // who barely moves, and it keeps normalize from being given a zero vector.
        ASSERT_GT(glm::length(travel), 1.0f) << "walk " << y;
        EXPECT_GT(glm::dot(glm::normalize(travel), facing * y), 0.999f) << "walk " << y;
        stick.Release();
        // Lets the body come to rest, so the walk backward does not begin with speed from the walk
        // forward.
        Run(1.0);
    }
}

// At 90 degrees up or down the camera's forward has no horizontal part left, so a direction taken
// from it would fail there.
INSTANTIATE_TEST_SUITE_P(Player, WalkingAtAPitch,
                         ::testing::Values(-90.0f, -89.0f, -45.0f, 0.0f, 45.0f, 89.0f, 90.0f));

TEST_F(Player, ReleasingKeepsTheLastSpeedAndTheBodySlowsToAStop) {
    Start();
    auto& fps = *player().GetComponent<FirstPersonController>();
    auto& stick = *app->scene()->Find("/Canvas/Joystick")->GetComponent<eng::Joystick>();
    // Straight back, so the speed is the 4 of the backward rule.
    stick.Hold({0, -1});
    Run(1.0);
    EXPECT_NEAR(glm::length(player().GetComponent<Body>()->velocity), 4.0f, 1e-3f);
    stick.Release();
    Run(0.1);
    // Letting go does not set the target speed to 0; the body slows down by itself while the
    // target keeps its last value.
    EXPECT_EQ(fps.currentTargetSpeed(), 4.0f);
    EXPECT_GT(glm::length(player().GetComponent<Body>()->velocity), 0.0f)
        << "it slows, it does not halt";
    Run(1.0);
    EXPECT_EQ(glm::length(player().GetComponent<Body>()->velocity), 0.0f);
    fps.ForwardSpeed = 12.0f;  // the sprint
    // A slight push with a forward part is enough for the full ForwardSpeed.
    stick.Hold({0.3f, 0.2f});
    Run(1.0);
    EXPECT_NEAR(glm::length(Flat(player().GetComponent<Body>()->velocity)), 12.0f, 1e-3f);
}

TEST_F(Player, TheControllerCannotPassAWallAndSlidesAlongIt) {
    extra = [](Scene& s) {
        Object& wall = s.CreateObject("Wall");
        wall.transform.localPosition = {0, 1.5f, 3};
        wall.AddComponent<BoxCollider>().size = {100, 3, 0.1f};
    };
    Start();
    player().transform.SetEulerAngles({0, 30, 0});  // facing the wall at a slant
    auto& stick = *app->scene()->Find("/Canvas/Joystick")->GetComponent<eng::Joystick>();
    stick.Hold({0, 1});
    Run(3.0);
    const glm::vec3 p = player().transform.position();
    // The wall's near face is at 3 - 0.05 = 2.95, and the player's radius of 0.4 keeps his centre
    // at 2.55 or less.
    EXPECT_LE(p.z, 3.0f - 0.05f - 0.4f + 1e-3f);
    // At 8 a second and 30 degrees to the wall's normal, the part along the wall is 4 a second, up
    // to 12 units in 3 s.
    EXPECT_GT(p.x, 5.0f) << "slides along the wall";
    stick.Hold({0, 1});
    // At 200 a second he would move over 3 units in a frame, through a wall 0.1 thick, if only the
    // end of each move were tested for contact.
    player().GetComponent<FirstPersonController>()->ForwardSpeed =
        200.0f;  // far more than a wall's width a step
    Run(1.0);
    EXPECT_LE(player().transform.position().z, 3.0f - 0.05f - 0.4f + 1e-3f);
}

TEST_F(Player, ACaughtPlayerCannotMoveAndATeleportStillPlacesHim) {
    Start();
    player().GetComponent<Body>()->FreezeAll(true);
    app->scene()->Find("/Canvas/Joystick")->GetComponent<eng::Joystick>()->Hold({0, 1});
    const glm::vec3 before = player().transform.position();
    Run(1.0);
    // Compared exactly, as a frozen body may not even drift or sink.
    EXPECT_EQ(player().transform.position(), before);
    // The freeze is still on: a teleport sets the position itself and does not go through
    // velocity. He must then stay where he was put.
    player().GetComponent<FirstPersonController>()->Teleport({10, 0.9f, 10});
    Run(0.2);
    EXPECT_EQ(player().transform.position(), glm::vec3(10, 0.9f, 10));
}

// --- looking -------------------------------------------------------------------------

class Looking : public Player, public ::testing::WithParamInterface<int> {};

// Checks that turning depends on the distance dragged and not on time: the same path is cut into
// 1, 3 or 20 moves and must end at the same angles.
TEST_P(Looking, A100PixelDragTurnsBy100TimesTheSensitivityInAnyNumberOfFrames) {
    Start();
    const int frames = GetParam();
    Input::PointerDown(0, kLook);
    app->Frame(kOneFrame);
    for (int i = 1; i <= frames; ++i) {
        Input::PointerMove(0, kLook + glm::vec2(100.0f * i / frames, -50.0f * i / frames));
        app->Frame(kOneFrame);
    }
    // Released where the last move ended, so the release adds no distance.
    Input::PointerUp(0, kLook + glm::vec2(100, -50));
    Run(0.2);
    EXPECT_NEAR(player().transform.eulerAngles().y, 100 * kSensitivity, 1e-3f);
    const float pitch = app->scene()->Find("/Player/Camera")->transform.localEulerAngles().x;
    // Angles are read from 0 to 360, so 15 degrees up appears as 345.
    EXPECT_NEAR(pitch, 360.0f - 50 * kSensitivity, 1e-3f) << "dragging up looks up";
}

INSTANTIATE_TEST_SUITE_P(Player, Looking, ::testing::Values(1, 3, 20));

TEST_F(Player, PitchStaysInRangeAndLookIsIgnoredWhilePaused) {
    Start();
    auto& look = *app->scene()->Find("/Canvas/Look")->GetComponent<eng::LookField>();
    // 2000 pixels would be 600 degrees, far past the limit; the pitch stops at 90 up, which is
    // read as 270.
    look.InjectDrag({0, 2000});
    Run(0.1);
    EXPECT_NEAR(app->scene()->Find("/Player/Camera")->transform.localEulerAngles().x, 270.0f,
                1e-2f);

    // The whole drag, from press to release, takes place while paused. Its 30 degrees must neither
    // be applied then nor be saved up and applied once time runs again.
    Time::scale = 0.0f;
    Input::PointerDown(0, kLook);
    app->Frame(kOneFrame);
    Input::PointerMove(0, kLook + glm::vec2(100, 0));
    Run(0.1);
    Input::PointerUp(0, kLook + glm::vec2(100, 0));
    Run(0.1);
    Time::scale = 1.0f;
    Run(0.1);
    EXPECT_NEAR(player().transform.eulerAngles().y, 0.0f, 1e-4f);
}

TEST_F(Player, TheLookFieldFollowsOnlyTheFingerThatPressedIt) {
    Start();
    Input::PointerDown(0, kStick);  // steering finger
    Input::PointerDown(1, kLook);
    app->Frame(kOneFrame);
    // The steering finger moves much further than the looking one. Were it counted by the look
    // field too, the turn would not be the 3 degrees that 10 pixels give.
    Input::PointerMove(0, kStick + glm::vec2(0, -100));
    Input::PointerMove(1, kLook + glm::vec2(10, 0));
    Run(0.2);
    EXPECT_NEAR(player().transform.eulerAngles().y, 10 * kSensitivity, 1e-3f);
    EXPECT_EQ(player().GetComponent<FirstPersonController>()->RunAxis, glm::vec2(0, 1));
}

// Hidden objects get no frames: a control hidden mid-drag (the catch hides the panel) must
// stop steering and turning at once, and keep out of it until a new press once shown again.
class HiddenMidDrag : public Player, public ::testing::WithParamInterface<bool> {};

// Runs once by hiding the objects and once by disabling their components, as both ways stop a
// control's updates in the middle of a drag.
TEST_P(HiddenMidDrag, BothControlsReportNothingAndLetGoOfTheirFingers) {
    const bool disable = GetParam();
    Scene& s = Start();
    Object& stick = *s.Find("/Canvas/Joystick");
    Object& look = *s.Find("/Canvas/Look");
    auto& fps = *player().GetComponent<FirstPersonController>();
    const auto setShown = [&](bool shown) {
        for (Object* o : {&stick, &look}) {
            if (!disable) o->SetActive(shown);
            // When the objects are hidden this is always true, so their components stay enabled
            // and only one of the two ways is tested at a time.
            for (auto& c : o->components()) c->enabled = shown || !disable;
        }
    };
    Input::PointerDown(1, kLook);
    Input::PointerDown(2, kStick);
    app->Frame(kOneFrame);
    for (int i = 1; i <= 5; ++i) {
        Input::PointerMove(1, kLook + glm::vec2(10.0f * i, 0));
        // The extra pixel a frame keeps the finger moving while the stick stays at its full upward
        // value.
        Input::PointerMove(2, kStick + glm::vec2(0, -100.0f - i));
        app->Frame(kOneFrame);
    }
    ASSERT_EQ(fps.RunAxis, glm::vec2(0, 1));
    // The footstep object is on while the player walks, so it also shows below whether he has
    // really stopped.
    ASSERT_TRUE(s.Find("/Canvas/Footstep")->activeSelf());

    setShown(false);
    for (int i = 6; i <= 30; ++i) {  // the fingers go on moving
        Input::PointerMove(1, kLook + glm::vec2(10.0f * i, 0));
        Input::PointerMove(2, kStick + glm::vec2(0, -100.0f - i));
        app->Frame(kOneFrame);
    }
    EXPECT_EQ(fps.RunAxis, glm::vec2(0, 0));
    EXPECT_EQ(fps.LookAxis, glm::vec2(0, 0));
    EXPECT_FALSE(s.Find("/Canvas/Footstep")->activeSelf());
    // Asked directly too, as another object could still read the control while it gets no frames.
    EXPECT_EQ(stick.GetComponent<eng::Joystick>()->Direction(), glm::vec2(0, 0));
    EXPECT_FALSE(look.GetComponent<eng::LookField>()->Pressed);

    setShown(true);  // shown again under the same fingers: they no longer count
    for (int i = 31; i <= 40; ++i) {
        Input::PointerMove(1, kLook + glm::vec2(10.0f * i, 0));
        Input::PointerMove(2, kStick + glm::vec2(0, -100.0f - i));
        app->Frame(kOneFrame);
    }
    EXPECT_EQ(fps.RunAxis, glm::vec2(0, 0));
    // 50 pixels were dragged before the hide, which makes 15 degrees. Had the finger kept its hold
    // to the end, its 400 pixels would make 120.
    EXPECT_NEAR(player().transform.eulerAngles().y, 50 * kSensitivity, 1e-3f)
        << "the drag before the hide counts once, nothing after it";
    EXPECT_FALSE(s.Find("/Canvas/Footstep")->activeSelf());

    Input::PointerUp(1, kLook + glm::vec2(400, 0));
    Input::PointerUp(2, kStick);
    app->Frame(kOneFrame);
    // A finger with a new number, pressed after the old ones are lifted, shows that the joystick
    // has not stayed locked to finger 2.
    Input::PointerDown(3, kStick);  // a new press steers again
    app->Frame(kOneFrame);
    Input::PointerMove(3, kStick + glm::vec2(100, 0));
    Run(0.1);
    EXPECT_EQ(fps.RunAxis, glm::vec2(1, 0));
}

INSTANTIATE_TEST_SUITE_P(Player, HiddenMidDrag, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Disabled" : "Hidden"; });

// --- the player's look settings --------------------------------------------------------

struct LookSettingCase {
    const char* what;
    float sensitivity;  ///< stored "look_sensitivity"; 0 leaves it unset
    int invertY;
    float yaw;    ///< degrees turned right by a 600-pixel drag to the right
    float pitch;  ///< degrees looked up by a 100-pixel drag up
};

// Stores the settings in Prefs and lets the game pick them up, so the path from the stored value
// to the camera is covered.
class LookSettings : public Player, public ::testing::WithParamInterface<LookSettingCase> {
    void TearDown() override {
        Prefs::Store().Delete("look_sensitivity");
        Prefs::Store().Delete("invert_y");
        // Comes after the deletes, so that the static settings go back to their defaults and do
        // not keep this case's values.
        ViewSettings::LoadAll();
        Player::TearDown();
    }
};

TEST_P(LookSettings, SensitivityScalesA600PixelDragAndInvertYFlipsThePitch) {
    const LookSettingCase& c = GetParam();
    // Written before Start(), so the level begins with them in place.
    Prefs::SetFloat("look_sensitivity", c.sensitivity);
    Prefs::SetInt("invert_y", c.invertY);
    Start();
    Input::PointerDown(0, kLook);
    app->Frame(kOneFrame);
    for (int i = 1; i <= 3; ++i) {
        Input::PointerMove(0, kLook + glm::vec2(200.0f * i, -100.0f * i / 3));
        app->Frame(kOneFrame);
    }
    Input::PointerUp(0, kLook + glm::vec2(600, -100));
    Run(0.2);
    const glm::vec3 f = player().transform.forward();
    // Taken from the forward vector, which gives one clear yaw even for half turns. atan2 returns
    // -180 to 180, so a turn of 270 is read as -90; the remainder below treats the two as equal.
    const float yaw = glm::degrees(std::atan2(f.x, f.z));
    EXPECT_NEAR(std::remainder(yaw - c.yaw, 360.0f), 0.0f, 1e-2f) << "turned " << yaw;
    float pitch = app->scene()->Find("/Player/Camera")->transform.localEulerAngles().x;
    // Brings 345 back to -15. Looking up is negative here, hence the changed sign in the
    // comparison.
    if (pitch > 180) pitch -= 360;
    EXPECT_NEAR(-pitch, c.pitch, 1e-2f);
}

// Yaw is 600 × 0.3 × sensitivity and pitch 100 × 0.3 × sensitivity: a quarter gives 45 and 7.5.
// Unset acts as 1, and inverting changes only the sign of the pitch.
INSTANTIATE_TEST_SUITE_P(Player, LookSettings,
                         ::testing::Values(LookSettingCase{"unset", 0, 0, 180, 30},
                                           LookSettingCase{"a quarter", 0.25f, 0, 45, 7.5f},
                                           LookSettingCase{"half", 0.5f, 0, 90, 15},
                                           LookSettingCase{"one and a half", 1.5f, 0, 270, 45},
                                           LookSettingCase{"inverted", 0, 1, 180, -30},
                                           LookSettingCase{"half inverted", 0.5f, 1, 90, -15}),
                         test_support::CaseName<LookSettingCase>);

TEST_F(Player, TheFieldOfViewSettingReachesThePlayerCameraAtOnce) {
    Start();
    auto& lens = *app->scene()->Find("/Player/Camera")->GetComponent<Camera>();
    // The angle is noted before the setting is used, as the camera's own value is what 0 must
    // leave alone.
    const float scenes = lens.fieldOfView;
    Run(0.1);
    EXPECT_EQ(lens.fieldOfView, scenes) << "left at 0, the scene's own angle";
    ViewSettings::fieldOfView = 85;
    // A single frame has to be enough, with no reload of the level.
    app->Frame(kOneFrame);
    EXPECT_EQ(lens.fieldOfView, 85.0f);
    // The setting is static, so 85 would otherwise carry over to the cameras of later tests.
    ViewSettings::fieldOfView = 0;
}

}  // namespace
