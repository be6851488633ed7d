/*
 * Checks when destroyed objects and components really disappear, and what a Ref held across that
 * moment does. Destroy only asks for the removal and the end of a frame carries it out, so the
 * tests take their Refs first, call Destroy, look, run a frame and look again. Scene loads follow
 * the same pattern: Scenes::Load puts in a request that the next frame fulfils or reports as
 * failed. The remaining tests cover statics across loads and restarts, and which App counts as
 * current.
 */
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"
#include "probe.h"
#include "tests/fresh_start.h"

using namespace eng;

namespace {

struct Door : Component {
    int opened = 0;
    Ref<Object> target;
    void Open() { ++opened; }
};

class Destroying : public test_support::FreshEngine {
protected:
    // Two separate trees, so a test can see that destroying one leaves the other alone, and an
    // empty scene to load in place of them.
    void SetUp() override {
        FreshEngine::SetUp();
        app.RegisterScene("s", [](Scene& s) {
            auto& parent = s.CreateObject("Parent");
            s.CreateObject("Child", &parent).AddComponent<Door>();
            s.CreateObject("Other").AddComponent<Door>();
        });
        app.RegisterScene("empty", [](Scene&) {});
        app.LoadNow("s");
        app.Frame(probe::kFrame);
    }
    // Looked up on every call because a load replaces the scene, and a kept reference would point
    // at the old one.
    Scene& scene() { return *app.scene(); }
    App app;
};

TEST_F(Destroying, TakesEffectAtTheEndOfTheFrameWithChildren) {
    Ref<Object> parent = scene().Find("/Parent");
    Ref<Object> child = scene().Find("/Parent/Child");
    // Three Refs down one tree: destroying only the parent must empty those to the child and to
    // the child's component too.
    Ref<Door> door = child->GetComponent<Door>();
    Destroy(*parent);
    EXPECT_TRUE(parent) << "still there until the frame ends";
    app.Frame(probe::kFrame);
    EXPECT_FALSE(parent);
    EXPECT_FALSE(child);
    EXPECT_FALSE(door);
    EXPECT_EQ(scene().Find("/Parent"), nullptr);
    EXPECT_NE(scene().Find("/Other"), nullptr);
}

TEST_F(Destroying, DelayedDestroyWaitsScaledTime) {
    Ref<Object> other = scene().Find("/Other");
    Destroy(*other, 1.0f);
    // 59 frames of 1/60 s come to 0.98 s, just short of the delay. The 120 frozen frames add
    // nothing, so the single frame after them completes the second.
    for (int i = 0; i < 59; ++i) app.Frame(probe::kFrame);
    EXPECT_TRUE(other);
    Time::scale = 0;
    for (int i = 0; i < 120; ++i) app.Frame(probe::kFrame);
    EXPECT_TRUE(other) << "frozen time does not count";
    Time::scale = 1;
    app.Frame(probe::kFrame);
    EXPECT_FALSE(other);
}

TEST_F(Destroying, ComponentOnlyLeavesTheObject) {
    Ref<Object> other = scene().Find("/Other");
    Ref<Door> door = other->GetComponent<Door>();
    // Given a component instead of an object, Destroy removes just that component.
    Destroy(*door);
    app.Frame(probe::kFrame);
    EXPECT_FALSE(door);
    EXPECT_TRUE(other);
    EXPECT_EQ(other->GetComponent<Door>(), nullptr);
}

TEST_F(Destroying, ACallThroughAnEmptyRefLogsAndDoesNothing) {
    Ref<Door> door = scene().Find("/Other")->GetComponent<Door>();
    Ref<Object> obj = scene().Find("/Other");
    Destroy(*obj);
    app.Frame(probe::kFrame);
    // Cleared after the frame that removes the object, so the count below covers only the three
    // calls through empty Refs.
    Log::ClearHistory();
    door->Open();
    obj->SetActive(true);
    door->StartSequence(Sequence{});
    EXPECT_EQ(Log::CountErrors(), 3);
    EXPECT_TRUE(Log::Contains("empty reference to Door"));
    // A Ref that was never set behaves like one whose target is gone, and its call adds the fourth
    // error.
    Ref<Transform> never;
    never->Translate({1, 0, 0});
    EXPECT_EQ(Log::CountErrors(), 4);
}

TEST_F(Destroying, ASceneLoadEmptiesRefsToTheOldScene) {
    Ref<Object> other = scene().Find("/Other");
    Scenes::Load("empty");
    // The load is only requested so far, so the old scene and its objects last until the next
    // frame.
    EXPECT_TRUE(other);
    app.Frame(probe::kFrame);
    EXPECT_FALSE(other);
}

struct Counter : Component {
    inline static int visits = 0;
    inline static Ref<Counter> instance;
};

TEST_F(Destroying, StaticsSurviveSceneLoadsAndRestartRestoresThem) {
    // Registered while `visits` is still 0, the value that Restart must bring back; a plain scene
    // load leaves it at 3.
    Statics::Register("Counter", "visits", &Counter::visits);
    Statics::Register("Counter", "instance", &Counter::instance);
    Counter::visits = 3;
    Counter::instance = &scene().Find("/Other")->AddComponent<Counter>();
    Scenes::Load("empty");
    app.Frame(probe::kFrame);
    EXPECT_EQ(Counter::visits, 3);
    EXPECT_FALSE(Counter::instance) << "a live-instance static of a gone scene reads absent";
    App::Restart();
    EXPECT_EQ(Counter::visits, 0);
    // Restart clears the running App's scene as well as the registered statics.
    EXPECT_EQ(app.scene(), nullptr);
}

TEST_F(Destroying, SceneNamesThatAreNotPlainAreRefused) {
    // A climbing path, a file extension, an empty name, a space and an absolute path. Each is
    // turned down inside Load itself, so no request is left for the next frame.
    for (const char* bad : {"../etc/passwd", "menu.json", "", "a b", "/abs"}) {
        Log::ClearHistory();
        Scenes::Load(bad);
        EXPECT_TRUE(Log::Contains("refused")) << bad;
        EXPECT_FALSE(app.pendingLoad().has_value()) << bad;
    }
}

TEST_F(Destroying, AMissingSceneLogsAndTheCurrentOneStays) {
    // The name is well formed, so the request is accepted and fails only when the frame tries to
    // carry it out.
    Scenes::Load("nosuchscene");
    app.Frame(probe::kFrame);
    EXPECT_TRUE(Log::Contains("cannot load scene \"nosuchscene\""));
    EXPECT_EQ(app.scene()->name(), "s");
    EXPECT_NE(scene().Find("/Other"), nullptr);
}

}  // namespace

namespace {
TEST(AppStack, FreeingAnOlderAppKeepsTheNewerOneCurrent) {
    auto older = std::make_unique<eng::App>();
    auto newer = std::make_unique<eng::App>();
    // Removes the App that is not on top, which must leave current() untouched; once the newer one
    // goes too, none is left and current() is null.
    older.reset();
    EXPECT_EQ(eng::App::current(), newer.get());
    newer.reset();
    EXPECT_EQ(eng::App::current(), nullptr);
}
}  // namespace
