/*
 * Builds small scenes in code or from JSON text, drives them through App::Frame at a fixed step,
 * and compares what ray casts, trigger contacts, body moves and taps report with distances worked
 * out by hand. Most tests share a fixture that owns an App with the input, tap and physics
 * systems; a scene is loaded, run for one frame, then changed and stepped again. Events are
 * observed through a component that logs them on its object, so a test can check both that one
 * arrived and that it arrived only once. The stanza tests at the end need no frames: they feed
 * collider and body JSON to the loaders and inspect the components that result, both on bare
 * objects and on prefab instances.
 */
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/app.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/stanza.h"
#include "engine/physics/tap_system.h"
#include "engine/physics/world.h"
#include "engine/scene/scene_loader.h"
#include "tests/fresh_start.h"

using namespace eng;

namespace {
// Sixty frames make one second, so a loop of 120 frames simulates two seconds.
constexpr double kFrame = 1.0 / 60.0;

// Writes down every trigger enter and tap its object receives.
struct Listener : Component {
    // Kept in order of arrival and compared as a whole list, so a repeated or unexpected event
    // fails a test just as a missing one does.
    std::vector<std::string> heard;
    void OnTriggerEnter(Collider& other) { heard.push_back("enter " + other.object().name()); }
    void OnTap() { heard.push_back("tap"); }
};

// pos is the middle of the box and size its full extent: depth 1 at z = 10 puts the near face at
// 9.5. The collider is returned rather than the object, so a caller can reach the object through
// it and add more components.
BoxCollider& Box(Scene& s, const std::string& name, glm::vec3 pos, glm::vec3 size,
                 bool trigger = false) {
    Object& o = s.CreateObject(name);
    o.transform.localPosition = pos;
    auto& c = o.AddComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return c;
}

// The capsule reaches 0.4 sideways and 0.9 up and down from its position, numbers the expected
// stopping points below are built from. It starts kinematic, so it stays put unless a test moves
// it; tests about falling turn that off.
Object& Mover(Scene& s, glm::vec3 pos) {
    Object& o = s.CreateObject("Mover");
    o.transform.localPosition = pos;
    auto& c = o.AddComponent<CapsuleCollider>();
    c.radius = 0.4f;
    c.height = 1.8f;
    o.AddComponent<Body>().kinematic = true;
    return o;
}

class Physics_ : public test_support::FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        app.AddSystem(std::make_shared<InputSystem>());
        app.AddSystem(std::make_shared<TapSystem>());
        app.AddSystem(std::make_shared<PhysicsSystem>());
    }
    // Pointers live in static Input state, not in the App, so a press left over from one test
    // would otherwise be seen by the next.
    void TearDown() override { Input::Reset(); }
    // The frame run after loading means tests start from a scene that has already been stepped
    // once. The returned scene belongs to app and must not be kept past another load.
    Scene& Load(std::function<void(Scene&)> build) {
        app.RegisterScene("t", std::move(build));
        EXPECT_TRUE(app.LoadNow("t"));
        app.Frame(kFrame);
        return *app.scene();
    }
    App app;
};

// --- ray casts -----------------------------------------------------------------------

struct RayCase {
    const char* name;
    glm::vec3 origin;
    float maxDistance;
    bool includeTriggers;
    const char* expected;  // object hit, "" for a miss
    // Compared only when something is hit, so the cases that expect a miss put 0 here.
    float distance;
    // Makes a failing case print its name instead of the raw bytes of the struct.
    friend void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }
};

// The fixture already derives from the gtest Test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Raycasts : public Physics_, public ::testing::WithParamInterface<RayCase> {};

TEST_P(Raycasts, ReturnTheNearestHitWithinReach) {
    const RayCase& rc = GetParam();
    Load([](Scene& s) {
        Box(s, "Far", {0, 0, 20}, {4, 4, 1});
        Box(s, "Near", {0, 0, 10}, {4, 4, 1});
        Box(s, "Volume", {0, 0, 5}, {4, 4, 1}, true);
        // Its near face at 1.5 is closer than all the others. If inactive objects were not left
        // out, every case that starts at the origin would report this one.
        Box(s, "Hidden", {0, 0, 2}, {4, 4, 1}).object().SetActive(false);
    });
    RaycastHit hit;
    const bool any =
        Physics::Raycast(rc.origin, {0, 0, 1}, rc.maxDistance, hit, rc.includeTriggers);
    EXPECT_EQ(any, std::string(rc.expected) != "");
    // Also checked on a miss, where the hit must carry no object.
    EXPECT_EQ(hit.object ? hit.object->name() : "", rc.expected);
    if (any) {
        EXPECT_NEAR(hit.distance, rc.distance, 1e-4f);
        // The ray runs along +z with unit length, so the hit point lies exactly the distance
        // beyond the origin's z.
        EXPECT_NEAR(hit.point.z, rc.origin.z + rc.distance, 1e-4f);
        EXPECT_EQ(&hit.collider->object(), hit.object.get());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Raycasts,
    ::testing::Values(
        RayCase{"TriggerFirst", {0, 0, 0}, Physics::kInfinity, true, "Volume", 4.5f},
        RayCase{"TriggersSkipped", {0, 0, 0}, Physics::kInfinity, false, "Near", 9.5f},
        RayCase{"ShortOfEverything", {0, 0, 0}, 4.4f, true, "", 0},
        RayCase{"ExactlyAtReach", {0, 0, 0}, 4.5f, true, "Volume", 4.5f},
        RayCase{"StartsInsideOne", {0, 0, 10}, 100.0f, true, "Far", 9.5f},
        RayCase{"ManyCellsAway", {0, 0, -300}, Physics::kInfinity, false, "Near", 309.5f},
        RayCase{"Beside", {10, 0, 0}, Physics::kInfinity, true, "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics_, RaysHitCapsulesAndRotatedBoxes) {
    Load([](Scene& s) {
        Object& pillar = s.CreateObject("Pillar");
        pillar.transform.localPosition = {0, 0, 6};
        pillar.AddComponent<CapsuleCollider>().radius = 1.0f;
        // Turned 45 degrees about y, the wall is crossed at a slant. Its half thickness of 0.5
        // measures 0.5 * sqrt(2), about 0.707, along x, so a ray through its centre at x = 5
        // enters at about 4.293.
        auto& wall = Box(s, "Wall", {5, 0, 5}, {1, 4, 10});
        wall.object().transform.SetEulerAngles({0, 45, 0});
    });
    RaycastHit hit;
    // The direction has length 2, yet the distance must come out in metres: 6 - 1 = 5, not 2.5.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100, hit));
    EXPECT_EQ(hit.object->name(), "Pillar");
    EXPECT_NEAR(hit.distance, 5.0f, 1e-4f);
    // This ray starts on the pillar's surface, one metre from its axis, and only grazes it, so the
    // wall must be the answer.
    ASSERT_TRUE(Physics::Raycast({0, 0, 5}, {1, 0, 0}, 100, hit));
    EXPECT_EQ(hit.object->name(), "Wall");
    EXPECT_NEAR(hit.distance, 5.0f - 0.5f * std::sqrt(2.0f), 1e-3f);
}

TEST_F(Physics_, ARemovedOrDestroyedColliderIsNoLongerHit) {
    Scene& s = Load([](Scene& s) {
        Box(s, "Door", {0, 0, 5}, {4, 4, 1});
        Box(s, "Back", {0, 0, 9}, {4, 4, 1});
    });
    RaycastHit hit;
    // Destroying takes effect in stages: the collider is ignored by the very next ray, but
    // GetComponent is checked for null only after a frame has run.
    Destroy(*s.Find("/Door")->GetComponent<BoxCollider>());
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object->name(), "Back") << "a collider being removed takes no part";
    app.Frame(kFrame);
    EXPECT_EQ(s.Find("/Door")->GetComponent<BoxCollider>(), nullptr);
    // Here the whole object goes rather than one component, and its collider must leave the
    // physics world with it.
    Destroy(*s.Find("/Back"));
    app.Frame(kFrame);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_FALSE(hit.object);
    // A count of zero shows that the world has dropped its entries, not merely that rays skip
    // them.
    EXPECT_EQ(PhysicsWorld::Of(s).colliderCount(), 0u);
}

TEST_F(Physics_, AStaticColliderMovedByAnimationIsFoundWhereItIsNow) {
    Scene& s = Load([](Scene& s) { Box(s, "Leaf", {0, 0, 5}, {4, 4, 1}); });
    // The object has no Body, and its transform is written directly, so nothing tells physics
    // about the move. After one frame the old place must be empty and the box found at x = 30.
    s.Find("/Leaf")->transform.localPosition = {30, 0, 5};
    app.Frame(kFrame);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_TRUE(Physics::Raycast({30, 0, 0}, {0, 0, 1}, 100, hit));
}

// A collider reaching far past any level (a slip of an exponent) costs one grid entry, not a
// walk over billions of cells.
TEST_F(Physics_, CollidersFarPastAnyLevelAreFoundWithoutFillingTheGrid) {
    Load([](Scene& s) {
        Box(s, "Wall", {0, 0, 5}, {4, 4, 1});
        Box(s, "Reach", {-5e9f, 0, 9}, {1e10f, 4, 1});  // from -1e10 m to about 0
        Box(s, "Ground", {0, -1, 0}, {2e10f, 1, 2e10f});
        // Floats near 1e10 are 1024 apart, so a one metre box there has no representable width. No
        // ray looks for it; it is present to show that the others are still found beside it.
        Box(s, "Far", {1e10f, 0, 1e10f}, {1, 1, 1});
    });
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object->name(), "Wall");
    // At x = -1000 the ray is clear of Wall, which ends at x = -2, and meets Reach at z = 8.5.
    ASSERT_TRUE(Physics::Raycast({-1000, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object->name(), "Reach");
    // Ground's top face is at y = -0.5; x = 20 keeps the downward ray away from Wall.
    ASSERT_TRUE(Physics::Raycast({20, 0, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.object->name(), "Ground");
}

// --- triggers ------------------------------------------------------------------------

TEST_F(Physics_, ATriggerEnterIsSentOncePerOverlapToBothObjects) {
    Scene& s = Load([](Scene& s) {
        Box(s, "Volume", {0, 1, 5}, {2, 2, 2}, true).object().AddComponent<Listener>();
        Mover(s, {0, 1, 0}).AddComponent<Listener>();
    });
    Object& mover = *s.Find("/Mover");
    // These are references to the live lists, so events arriving later show up in the checks
    // further down without another lookup.
    auto& onVolume = s.Find("/Volume")->GetComponent<Listener>()->heard;
    auto& onMover = mover.GetComponent<Listener>()->heard;
    mover.GetComponent<Body>()->Teleport({0, 1, 5});
    // The overlap lasts for all ten frames, yet only its first moment may be reported.
    for (int i = 0; i < 10; ++i) app.Frame(kFrame);
    EXPECT_EQ(onVolume, std::vector<std::string>{"enter Mover"});
    EXPECT_EQ(onMover, std::vector<std::string>{"enter Volume"});

    // The volume spans z from 4 to 6, so at z = -5 the contact is over. Frames must run before the
    // mover returns, or the absence could go unnoticed and no second enter would be sent.
    mover.GetComponent<Body>()->Teleport({0, 1, -5});
    app.Frame(kFrame);
    app.Frame(kFrame);
    mover.GetComponent<Body>()->Teleport({0, 1, 5});
    app.Frame(kFrame);
    app.Frame(kFrame);
    EXPECT_EQ(onMover.size(), 2u) << "leaving and entering again sends it again";

    // The mover stays inside throughout. Hiding the volume for a frame ends the contact, so
    // showing it again counts as a fresh enter, the third in total.
    s.Find("/Volume")->SetActive(false);
    app.Frame(kFrame);
    s.Find("/Volume")->SetActive(true);
    app.Frame(kFrame);
    app.Frame(kFrame);
    EXPECT_EQ(onMover.size(), 3u) << "a hidden volume's contact ends";
}

TEST_F(Physics_, ADoorTurnedTriggerLetsTheBodyThroughAndBack) {
    Scene& s = Load([](Scene& s) {
        Box(s, "Door", {0, 1, 2}, {4, 2, 0.2f}).object().AddComponent<Listener>();
        Box(s, "Floor", {0, -0.5f, 0}, {20, 1, 20});
        Mover(s, {0, 1, 0});
    });
    Body& body = *s.Find("/Mover")->GetComponent<Body>();
    // The door's faces are at z = 1.9 and 2.1. A move of 3 has to stop where the capsule touches
    // the near face, at 1.9 - 0.4 = 1.5.
    body.Move({0, 0, 3});
    EXPECT_LT(s.Find("/Mover")->transform.position().z, 2.0f - 0.1f - 0.4f + 1e-3f);

    // No frame runs between changing the flag and moving, here or when it is switched back below,
    // so Move has to read the flag as it stands at the call.
    s.Find("/Door")->GetComponent<BoxCollider>()->isTrigger = true;
    // From 1.5 this ends at 2.3, where the capsule covers z from 1.9 to 2.7 and so overlaps the
    // door. The frame that follows delivers the enter event.
    body.Move({0, 0, 0.8f});
    app.Frame(kFrame);
    EXPECT_NEAR(s.Find("/Mover")->transform.position().z, 2.3f, 1e-2f);
    EXPECT_EQ(s.Find("/Door")->GetComponent<Listener>()->heard,
              std::vector<std::string>{"enter Mover"});
    body.Move({0, 0, 2});
    s.Find("/Door")->GetComponent<BoxCollider>()->isTrigger = false;
    // The body is at 4.3, beyond the door, and now meets the far face from behind: it must stop at
    // 2.1 + 0.4 = 2.5.
    body.Move({0, 0, -5});
    EXPECT_GT(s.Find("/Mover")->transform.position().z, 2.1f + 0.4f - 1e-3f) << "solid again";
}

TEST_F(Physics_, ABodyStopsAtAWallAndSlidesAlongIt) {
    Scene& s = Load([](Scene& s) {
        Box(s, "Wall", {0, 1, 3}, {20, 4, 0.1f});  // thin: nothing may tunnel through it
        Mover(s, {0, 1, 0});
    });
    Object& m = *s.Find("/Mover");
    // One call covers 8 m towards a wall 0.1 m thick, so testing only the end position would miss
    // it. The body stops at 3 - 0.05 - 0.4 = 2.55, and Move returns the displacement achieved, not
    // the one requested.
    const glm::vec3 moved = m.GetComponent<Body>()->Move({4, 0, 8});
    const glm::vec3 p = m.transform.position();
    EXPECT_NEAR(p.z, 3.0f - 0.05f - 0.4f, 1e-3f);
    EXPECT_NEAR(p.x, 4.0f, 1e-3f) << "the sideways part of the motion is kept";
    EXPECT_NEAR(moved.x, 4.0f, 1e-3f);
}

TEST_F(Physics_, ABodyFrozenOnAllAxesCannotMove) {
    Scene& s = Load([](Scene& s) { Mover(s, {0, 1, 0}); });
    Object& m = *s.Find("/Mover");
    Body& body = *m.GetComponent<Body>();
    // A kinematic body would stay put for another reason; made dynamic and given a velocity, only
    // the freeze can hold it.
    body.kinematic = false;
    body.FreezeAll(true);
    body.velocity = {5, 5, 5};
    EXPECT_EQ(body.Move({1, 2, 3}), glm::vec3(0.0f));
    for (int i = 0; i < 10; ++i) app.Frame(kFrame);
    EXPECT_EQ(m.transform.position(), glm::vec3(0, 1, 0));
    // True means held, so x alone is free. The results are compared exactly, because a frozen axis
    // must contribute precisely zero.
    body.freezePosition = {false, true, true};
    EXPECT_EQ(body.Move({1, 2, 3}), glm::vec3(1, 0, 0)) << "only the frozen axes are held";
}

TEST_F(Physics_, ADynamicBodyFallsToTheFloorAndStandsWhereThereIsNone) {
    Scene& s = Load([](Scene& s) {
        Box(s, "Floor", {0, -0.5f, 0}, {10, 1, 10});
        Mover(s, {0, 3, 0}).GetComponent<Body>()->kinematic = false;
        // The floor ends at x = 5, so there is nothing beneath this body. It must hang at its
        // starting height rather than fall forever.
        Mover(s, {50, 3, 0}).GetComponent<Body>()->kinematic = false;
    });
    for (int i = 0; i < 120; ++i) app.Frame(kFrame);
    Object* onFloor = s.Find("/Mover");
    // Both bodies were created with the same name, and the second is found under a numbered one.
    Object* overVoid = s.Find("/Mover (2)");
    ASSERT_TRUE(onFloor && overVoid);
    // The floor's top is at y = 0 and half the capsule's height is 0.9, so that is where its
    // centre comes to rest.
    EXPECT_NEAR(onFloor->transform.position().y, 0.9f, 0.01f);
    EXPECT_TRUE(onFloor->GetComponent<Body>()->grounded());
    EXPECT_NEAR(overVoid->transform.position().y, 3.0f, 1e-4f);
}

// --- taps ----------------------------------------------------------------------------

struct TapCase {
    const char* name;
    // Where the pointer is let go, in screen pixels; the press is always at the centre of the
    // screen.
    glm::vec2 release;
    bool takenByUi;
    bool tapped;
    friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

class Taps : public Physics_, public ::testing::WithParamInterface<TapCase> {};

TEST_P(Taps, APressReleasedOverTheSameColliderTaps) {
    const TapCase& tc = GetParam();
    // It takes each pointer in the phase where the press begins. The eng:: prefix is needed
    // because the method named Input hides the class of that name inside this struct.
    struct TakeAll : EngineSystem {  // a UI button over the whole screen
        bool on = false;
        void Input(Scene&) override {
            for (auto& p : eng::Input::pointers())
                if (on && p.phase == PointerPhase::Began) eng::Input::TakePointer(p.id);
        }
    };
    auto ui = std::make_shared<TakeAll>();
    ui->on = tc.takenByUi;
    App local;
    local.AddSystem(std::make_shared<InputSystem>());
    local.AddSystem(ui);
    local.AddSystem(std::make_shared<TapSystem>());
    local.RegisterScene("t", [](Scene& s) {
        s.CreateObject("Eye").AddComponent<Camera>();
        Box(s, "Door", {0, 0, 50}, {2, 2, 1}).object().AddComponent<Listener>();
        Box(s, "Other", {20, 0, 30}, {4, 4, 1}).object().AddComponent<Listener>();
    });
    ASSERT_TRUE(local.LoadNow("t"));
    local.Frame(kFrame);
    const glm::vec2 centre(Screen::width / 2.0f, Screen::height / 2.0f);
    Input::PointerDown(0, centre);
    // The press gets a frame of its own, so the release is seen in a later one and must be matched
    // with the collider remembered from the press.
    local.Frame(kFrame);
    Input::PointerMove(0, tc.release);
    Input::PointerUp(0, tc.release);
    local.Frame(kFrame);
    local.Frame(kFrame);
    const auto& heard = local.scene()->Find("/Door")->GetComponent<Listener>()->heard;
    EXPECT_EQ(heard, tc.tapped ? std::vector<std::string>{"tap"} : std::vector<std::string>{});
    // Checked in every case: a release alone, without a press on the same collider, must not tap
    // anything.
    EXPECT_TRUE(local.scene()->Find("/Other")->GetComponent<Listener>()->heard.empty());
}

// TakenByAButton lets go within a pixel of the point that does tap in SameCollider, so the taken
// pointer is the only thing that can stop it.
INSTANTIATE_TEST_SUITE_P(Physics, Taps,
                         ::testing::Values(TapCase{"SameCollider", {641, 361}, false, true},
                                           TapCase{"ReleasedElsewhere", {1200, 360}, false, false},
                                           TapCase{
                                               "ReleasedOverAnother", {1000, 360}, false, false},
                                           TapCase{"TakenByAButton", {640, 360}, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both events are queued before any frame runs, as happens with a quick touch or a slow frame, and
// the tap must not be lost. The box is a trigger, which shows that taps reach triggers too, and
// pointer 3 shows that the id need not be 0.
TEST_F(Physics_, APressAndReleaseWithinOneFrameStillTaps) {
    Scene& s = Load([](Scene& s) {
        s.CreateObject("Eye").AddComponent<Camera>();
        Box(s, "Key", {0, 0, 3}, {1, 1, 1}, true).object().AddComponent<Listener>();
    });
    Input::PointerDown(3, {640, 360});
    Input::PointerUp(3, {640, 360});
    app.Frame(kFrame);
    app.Frame(kFrame);
    EXPECT_EQ(s.Find("/Key")->GetComponent<Listener>()->heard, std::vector<std::string>{"tap"});
}

// --- scene-file stanzas --------------------------------------------------------------

struct StanzaCase {
    const char* name;
    const char* collider;
    const char* error;  // "" when it loads
};

class Stanzas : public ::testing::TestWithParam<StanzaCase> {};

TEST_P(Stanzas, LoadOrNameTheBadKey) {
    Scene s("t");
    Object& o = s.CreateObject("O");
    std::string error;
    const bool ok = LoadColliderStanza(o, nlohmann::json::parse(GetParam().collider), error);
    EXPECT_EQ(ok, std::string(GetParam().error).empty()) << error;
    // Matched as part of the message, so most cases give only the key at fault and leave the
    // wording free.
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
    // A rejected stanza must not leave a half-configured collider on the object.
    EXPECT_EQ(o.GetComponent<Collider>() != nullptr, ok);
}

// A misspelt key is an error rather than being ignored, since the box would otherwise silently
// keep its default size. Negative sizes, a zero radius, vectors of the wrong length and a missing
// type are refused as well.
INSTANTIATE_TEST_SUITE_P(
    Physics, Stanzas,
    ::testing::Values(
        StanzaCase{"Box",
                   R"({"type": "box", "center": [0, 1, 0], "size": [1, 2, 3], "trigger": true})",
                   ""},
        StanzaCase{"Capsule",
                   R"({"type": "capsule", "center": [0, 0, 0], "radius": 0.4, "height": 1.8})", ""},
        StanzaCase{"UnknownKey", R"({"type": "box", "sise": [1, 2, 3]})",
                   "collider.sise: unknown key"},
        StanzaCase{"BadSize", R"({"type": "box", "size": [1, -2, 3]})", "collider.size"},
        StanzaCase{"ShortCenter", R"({"type": "capsule", "center": [1, 2]})", "collider.center"},
        StanzaCase{"ZeroRadius", R"({"type": "capsule", "radius": 0})", "collider.radius"},
        StanzaCase{"TriggerNotBool", R"({"type": "box", "trigger": "yes"})", "collider.trigger"},
        StanzaCase{"UnknownType", R"({"type": "sphere"})", "collider.type"},
        StanzaCase{"NoType", R"({"size": [1, 1, 1]})", "collider.type"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PhysicsStanza, BodyTakesKinematicAndFreeze) {
    Scene s("t");
    Object& o = s.CreateObject("O");
    std::string error;
    ASSERT_TRUE(LoadBodyStanza(
        o, nlohmann::json::parse(R"({"kinematic": true, "freeze": [true, false, true]})"), error));
    Body* b = o.GetComponent<Body>();
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->kinematic);
    EXPECT_EQ(b->freezePosition, glm::bvec3(true, false, true));
    // Both failing stanzas go to this one object, so the final null check covers them together.
    Object& p = s.CreateObject("P");
    EXPECT_FALSE(LoadBodyStanza(p, nlohmann::json::parse(R"({"freeze": [true]})"), error));
    EXPECT_NE(error.find("body.freeze"), std::string::npos);
    EXPECT_FALSE(LoadBodyStanza(p, nlohmann::json::parse(R"({"mass": 3})"), error));
    EXPECT_NE(error.find("body.mass"), std::string::npos);
    EXPECT_EQ(p.GetComponent<Body>(), nullptr);
}

// --- stanzas on prefab instances ----------------------------------------------------

const std::string kFixtures = std::string(KARANLIK_SOURCE_DIR) + "/tests/fixtures/scenes";

// Problems are copied out as text because the loader that holds them ends with this call. They are
// appended, so the caller should pass an empty list. objects is the text of a JSON array, which is
// wrapped here into a whole scene.
std::unique_ptr<Scene> LoadWithStanzas(const std::string& objects,
                                       std::vector<std::string>& problems) {
    SceneLoader::RegisterStanza("collider", LoadColliderStanza);
    SceneLoader::RegisterStanza("body", LoadBodyStanza);
    SceneLoader loader(kFixtures);
    auto scene = loader.LoadText("{\"objects\": " + objects + "}", "t.json", "t");
    for (auto& p : loader.problems()) problems.push_back(p.Line());
    return scene;
}

// "C: box 1 1 1, body kinematic; Lid: box 1 0.2 1": the colliders and bodies of /C and
// its children.
std::string PhysicsOf(const Object& o) {
    std::ostringstream out;
    out << o.name() << ":";
    const char* sep = " ";
    for (auto* c : o.GetComponents<Collider>()) {
        if (auto* box = dynamic_cast<BoxCollider*>(c))
            out << sep << "box " << box->size.x << " " << box->size.y << " " << box->size.z;
        if (auto* cap = dynamic_cast<CapsuleCollider*>(c))
            out << sep << "capsule " << cap->radius << " " << cap->height;
        if (c->isTrigger) out << " trigger";
        sep = ", ";
    }
    for (auto* b : o.GetComponents<Body>()) {
        // Only departures from a plain dynamic body are written out, so a body with gravity that
        // is not kinematic appears as just "body".
        out << sep << "body" << (b->kinematic ? " kinematic" : "")
            << (b->useGravity ? "" : " weightless");
        sep = ", ";
    }
    // Children follow their parent depth first, each with its own name, so one string describes
    // the whole subtree.
    for (auto& child : o.children()) out << "; " << PhysicsOf(*child);
    return out.str();
}

struct OverrideCase {
    const char* name;
    const char* objects;
    const char* physics;  // PhysicsOf(/C)
    friend void PrintTo(const OverrideCase& c, std::ostream* os) { *os << c.name; }
};

class StanzaOverrides : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(StanzaOverrides, AnInstancesStanzaReplacesThePrefabs) {
    std::vector<std::string> problems;
    auto scene = LoadWithStanzas(GetParam().objects, problems);
    // The message is evaluated only when the assertion fails, so front() is never called on an
    // empty list.
    ASSERT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(PhysicsOf(*scene->Find("/C")), GetParam().physics);
}

// A stanza replaces its whole counterpart and is not merged with it: giving only gravity makes the
// body weightless and also loses the prefab's kinematic flag. The other kind of component is left
// alone, so overriding the collider keeps the body. A child's stanza is matched by the name Lid
// and leaves the parent's collider as it was.
INSTANTIATE_TEST_SUITE_P(
    Physics, StanzaOverrides,
    ::testing::Values(
        OverrideCase{"NoOverride", R"([{"name": "C", "prefab": "prefabs/crate.json"}])",
                     "C: box 1 1 1, body kinematic; Lid: box 1 0.2 1"},
        OverrideCase{
            "TriggerOfAnotherSize",
            R"([{"name": "C", "prefab": "prefabs/crate.json", "collider": {"type": "box", "size": [4, 4, 4], "trigger": true}}])",
            "C: box 4 4 4 trigger, body kinematic; Lid: box 1 0.2 1"},
        OverrideCase{
            "AnotherShape",
            R"([{"name": "C", "prefab": "prefabs/crate.json", "collider": {"type": "capsule", "radius": 0.3, "height": 1}}])",
            "C: capsule 0.3 1, body kinematic; Lid: box 1 0.2 1"},
        OverrideCase{
            "Body",
            R"([{"name": "C", "prefab": "prefabs/crate.json", "body": {"gravity": false}}])",
            "C: box 1 1 1, body weightless; Lid: box 1 0.2 1"},
        OverrideCase{
            "ChildsCollider",
            R"([{"name": "C", "prefab": "prefabs/crate.json", "children": [{"name": "Lid", "collider": {"type": "box", "size": [2, 0.1, 2]}}]}])",
            "C: box 1 1 1, body kinematic; Lid: box 2 0.1 2"},
        OverrideCase{"PlainObject",
                     R"([{"name": "C", "collider": {"type": "box", "size": [5, 1, 1]}}])",
                     "C: box 5 1 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Physics_, AnOverriddenColliderIsTheOnlyOneHit) {
    // The scene comes from loaded text rather than a registered builder. On any problem the source
    // returns null with the first message, so LoadNow is given no partly loaded scene.
    app.SetSceneSource([](const std::string&, std::string& error) {
        std::vector<std::string> problems;
        auto scene = LoadWithStanzas(
            R"([{"name": "C", "prefab": "prefabs/crate.json", "collider": {"type": "box", "size": [4, 4, 4], "trigger": true}}])",
            problems);
        if (!problems.empty()) error = problems.front();
        return problems.empty() ? std::move(scene) : nullptr;
    });
    ASSERT_TRUE(app.LoadNow("crate"));
    app.Frame(kFrame);
    RaycastHit hit;
    // The prefab's solid metre cube is gone: a ray past triggers goes through.
    EXPECT_FALSE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100, hit, false));
    ASSERT_TRUE(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 100, hit, true));
    EXPECT_EQ(hit.object->name(), "C");
    // The 4 m cube's near face is at z = -2, 3 m from the start at -5. The prefab's one metre cube
    // would have given 4.5.
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
}

}  // namespace
