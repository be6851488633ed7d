/*
 * Checks the order in which a component's hooks run (load, enable, start, physics, frame, disable)
 * and when they are held back because something is hidden, disabled or frozen. Probe components
 * write entries such as "a.load" to one shared journal; a test registers a scene, loads it, runs
 * frames and compares the journal with the expected list. Two tables of cases cover hidden objects
 * and the enable and disable hooks. Two further tests check lookup by path and tag, and clashing
 * sibling names.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/app.h"
#include "engine/core/time.h"
#include "probe.h"
#include "tests/fresh_start.h"

using namespace eng;
using probe::Journal;

namespace {

class Lifecycle : public test_support::FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        // The journal is shared by the whole process, so entries from an earlier test would
        // otherwise show up in this one.
        Journal().clear();
    }
    App app;
};

// Returns the entries that end in `suffix`, in journal order. The length check has to come first:
// for the entry "a" and the suffix ".load" the start position 1 - 5 would wrap to a huge number
// and compare would throw.
std::vector<std::string> Only(const std::string& suffix) {
    std::vector<std::string> out;
    for (auto& e : Journal())
        if (e.size() >= suffix.size() &&
            e.compare(e.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(e);
    return out;
}

TEST_F(Lifecycle, EveryLoadOfASceneRunsBeforeAnyStartInFileOrder) {
    app.RegisterScene("s", [](Scene& s) {
        auto& a = s.CreateObject("A");
        probe::AddProbe(a, "a");
        // B is a child of A, so the expected order shows a parent going before its child, and C
        // after both, as they were created.
        auto& b = s.CreateObject("B", &a);
        probe::AddProbe(b, "b");
        probe::AddProbe(s.CreateObject("C"), "c");
    });
    ASSERT_TRUE(app.LoadNow("s"));
    app.Frame(probe::kFrame);
    // Cut to six because the same frame goes on to write frame entries.
    const std::vector<std::string> firstSix(Journal().begin(), Journal().begin() + 6);
    EXPECT_EQ(firstSix, (std::vector<std::string>{"a.load", "b.load", "c.load", "a.start",
                                                  "b.start", "c.start"}));
}

TEST_F(Lifecycle, StartRunsBeforeTheFirstPhysicsStepAndFrame) {
    app.RegisterScene("s", [](Scene& s) { probe::AddProbe(s.CreateObject("A"), "a"); });
    app.LoadNow("s");
    // 0.05 s holds two whole steps of 0.02 s, with 0.01 s left over. The expected list also puts
    // physics before the frame hook.
    app.Frame(0.05);  // two physics steps this frame
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"a.load", "a.start", "a.physics", "a.physics", "a.frame"}));
}

// One row of the table: which of the two objects begin active, when both are switched on, and the
// entries expected after three frames, physics left out.
struct ActivationCase {
    const char* name;
    bool parentActive;
    bool childActive;
    // Compared with a frame index counted from 0, so 2 means just before the third frame, and -1
    // never matches.
    int showAfterFrames;  // -1: never shown
    std::vector<std::string> expectedAfterThreeFrames;
    // GoogleTest calls this to print a failing case, which gives its name instead of raw bytes.
    friend void PrintTo(const ActivationCase& c, std::ostream* os) { *os << c.name; }
};

class Activation : public Lifecycle, public ::testing::WithParamInterface<ActivationCase> {};

TEST_P(Activation, HiddenObjectsGetNoHooksUntilShown) {
    const auto& c = GetParam();
    // Captures by reference, which holds because the scene is built by LoadNow while `c` is still
    // in scope.
    app.RegisterScene("s", [&](Scene& s) {
        auto& parent = s.CreateObject("Parent");
        parent.SetActive(c.parentActive);
        auto& child = s.CreateObject("Child", &parent);
        child.SetActive(c.childActive);
        probe::AddProbe(child, "c");
    });
    app.LoadNow("s");
    for (int f = 0; f < 3; ++f) {
        if (f == c.showAfterFrames) {
            // Switches both on whichever of them was hidden, since the child is live only when its
            // parent is active too.
            app.scene()->Find("/Parent")->SetActive(true);
            app.scene()->Find("/Parent/Child")->SetActive(true);
        }
        app.Frame(probe::kFrame);
    }
    // Physics entries are dropped because steps of 0.02 s do not line up with frames of 1/60 s:
    // the first frame is too short for even one step, which would clutter the expected lists.
    std::vector<std::string> nonPhysics;
    for (auto& e : Journal())
        if (e.find("physics") == std::string::npos) nonPhysics.push_back(e);
    EXPECT_EQ(nonPhysics, c.expectedAfterThreeFrames) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Activation,
    ::testing::Values(
        ActivationCase{"active from the start",
                       true,
                       true,
                       -1,
                       {"c.load", "c.start", "c.frame", "c.frame", "c.frame"}},
        ActivationCase{"inactive itself, never shown", true, false, -1, {}},
        ActivationCase{"under an inactive parent, never shown", false, true, -1, {}},
        // Shown before frame 2 runs: loaded at once, started at the beginning of that frame.
        ActivationCase{"shown later", false, true, 2, {"c.load", "c.start", "c.frame"}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a test name, so "shown later"
        // becomes "shown_later".
        std::string n = info.param.name;
        // The cast to unsigned char is needed because isalnum is undefined for negative values,
        // which a plain char can hold.
        for (auto& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(Lifecycle, HidingStopsFramesAndShowingAgainDoesNotReloadOrRestart) {
    app.RegisterScene("s", [](Scene& s) { probe::AddProbe(s.CreateObject("A"), "a"); });
    app.LoadNow("s");
    app.Frame(probe::kFrame);
    // Hidden for the second of three frames, so two frame entries remain, while load and start
    // each stay at one.
    app.scene()->Find("/A")->SetActive(false);
    app.Frame(probe::kFrame);
    app.scene()->Find("/A")->SetActive(true);
    app.Frame(probe::kFrame);
    EXPECT_EQ(Only(".load").size(), 1u);
    EXPECT_EQ(Only(".start").size(), 1u);
    EXPECT_EQ(Only(".frame").size(), 2u);
}

TEST_F(Lifecycle, TimeScaleZeroStopsPhysicsStepsButNotFrames) {
    app.RegisterScene("s", [](Scene& s) { probe::AddProbe(s.CreateObject("A"), "a"); });
    app.LoadNow("s");
    // Physics runs on scaled time, so at scale 0 no step ever falls due, while the frame hook
    // still runs for all ten frames.
    Time::scale = 0;
    for (int i = 0; i < 10; ++i) app.Frame(probe::kFrame);
    EXPECT_TRUE(Only(".physics").empty());
    EXPECT_EQ(Only(".frame").size(), 10u);
    // The scale is a static shared by every App, so it is put back for whatever runs next.
    Time::scale = 1;
}

TEST_F(Lifecycle, PhysicsStepsAreFixedAndCappedPerFrame) {
    app.RegisterScene("s", [](Scene& s) { probe::AddProbe(s.CreateObject("A"), "a"); });
    app.LoadNow("s");
    for (int i = 0; i < 60; ++i) app.Frame(probe::kFrame);  // one second: 50 steps of 0.02 s
    EXPECT_EQ(Only(".physics").size(), 50u);
    // Emptied so that the count below covers the long frame alone and not the 50 steps before it.
    Journal().clear();
    // 1/3 s would still hold 16 steps of 0.02 s, so it is the limit of 8 that decides the count,
    // while Time::delta() keeps reading the full 1/3 s.
    app.Frame(10.0);  // a long hitch: delta capped at 1/3 s, and at most 8 steps
    EXPECT_EQ(Only(".physics").size(), 8u);
    EXPECT_FLOAT_EQ(Time::delta(), 1.0f / 3.0f);
}

TEST_F(Lifecycle, FindByPathAndTag) {
    app.RegisterScene("s", [](Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        auto& hud = s.CreateObject("HUD", &canvas);
        s.CreateObject("Keys", &hud).tag = "counter";
        auto& hidden = s.CreateObject("Hidden");
        hidden.tag = "counter";
        hidden.SetActive(false);
    });
    app.LoadNow("s");
    Scene& s = *app.scene();
    ASSERT_NE(s.Find("/Canvas/HUD/Keys"), nullptr);
    EXPECT_EQ(s.Find("/Canvas/HUD/Keys")->path(), "/Canvas/HUD/Keys");
    EXPECT_EQ(s.Find("/Canvas/Nope"), nullptr);
    // A relative path: up from HUD to Canvas, then down again to the same object.
    EXPECT_EQ(s.Find("/Canvas/HUD")->Find("../HUD/Keys"), s.Find("/Canvas/HUD/Keys"));
    // The hidden object carries the tag too but is skipped; passing true below brings it in and
    // makes two.
    EXPECT_EQ(s.FindWithTag("counter"), s.Find("/Canvas/HUD/Keys"));
    EXPECT_EQ(s.FindAllWithTag("counter", true).size(), 2u);
    // Hides an ancestor only: Keys drops out of the tag search and counts as inactive in the
    // hierarchy, though its own flag stays on.
    s.Find("/Canvas")->SetActive(false);
    EXPECT_EQ(s.FindWithTag("counter"), nullptr);
    EXPECT_FALSE(s.Find("/Canvas/HUD/Keys")->activeInHierarchy());
    EXPECT_TRUE(s.Find("/Canvas/HUD/Keys")->activeSelf());
}

TEST_F(Lifecycle, SiblingNameClashIsRenamedWithAWarning) {
    app.RegisterScene("s", [](Scene& s) {
        s.CreateObject("Key");
        s.CreateObject("Key");
    });
    app.LoadNow("s");
    // The second "Key" takes a number, so both objects can be reached by their own path.
    EXPECT_NE(app.scene()->Find("/Key (2)"), nullptr);
}

// --- OnEnable / OnDisable ----------------------------------------------------------------

struct EnableProbe : probe::Probe {
    // `label` is read when the hook runs, so it has to be set before the component first goes
    // live.
    void OnEnable() { Journal().push_back(label + ".enable"); }
    void OnDisable() { Journal().push_back(label + ".disable"); }
};

// One row of the table: up to two changes made between frames and the entries they should cause.
// An empty function means nothing is changed at that point.
struct EnableCase {
    // Also used unchanged as the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Run between frames 1 and 2, and between frames 2 and 3.
    std::function<void(Scene&, EnableProbe&)> between1and2, between2and3;
    std::vector<std::string> expected;  // the enable/disable entries of three frames
    friend void PrintTo(const EnableCase& c, std::ostream* os) { *os << c.name; }
};

class EnableHooks : public Lifecycle, public ::testing::WithParamInterface<EnableCase> {};

TEST_P(EnableHooks, FollowWhetherTheComponentIsLive) {
    const auto& c = GetParam();
    // Filled in while LoadNow builds the scene, hence the capture by reference. The scene owns the
    // component, so the pointer is good only while that scene is loaded.
    EnableProbe* p = nullptr;
    app.RegisterScene("s", [&](Scene& s) {
        auto& parent = s.CreateObject("Parent");
        auto& child = s.CreateObject("Child", &parent);
        p = &child.AddComponent<EnableProbe>();
        p->label = "c";
    });
    app.LoadNow("s");
    Scene& s = *app.scene();
    app.Frame(probe::kFrame);
    // Checked first because calling an empty std::function throws.
    if (c.between1and2) c.between1and2(s, *p);
    app.Frame(probe::kFrame);
    if (c.between2and3) c.between2and3(s, *p);
    app.Frame(probe::kFrame);
    std::vector<std::string> got;
    for (auto& e : Journal())
        if (e.ends_with(".enable") || e.ends_with(".disable")) got.push_back(e);
    EXPECT_EQ(got, c.expected);
}

// Acts on the parent, so the component goes out of use without its own object or flag being
// touched.
const auto hideParent = [](Scene& s, EnableProbe&) { s.Find("/Parent")->SetActive(false); };
const auto showParent = [](Scene& s, EnableProbe&) { s.Find("/Parent")->SetActive(true); };

// Hiding an ancestor and clearing the component's own flag must give the same entries. In the last
// case the component is hidden and shown again before the next frame, which must leave no disable
// or second enable: only the state that a frame finds counts.
INSTANTIATE_TEST_SUITE_P(Cases, EnableHooks,
                         ::testing::Values(EnableCase{"OnceOnLoad", nullptr, nullptr, {"c.enable"}},
                                           EnableCase{"AnAncestorHiddenAndShown",
                                                      hideParent,
                                                      showParent,
                                                      {"c.enable", "c.disable", "c.enable"}},
                                           EnableCase{
                                               "TheFlagOffAndOn",
                                               [](Scene&, EnableProbe& p) { p.enabled = false; },
                                               [](Scene&, EnableProbe& p) { p.enabled = true; },
                                               {"c.enable", "c.disable", "c.enable"}},
                                           EnableCase{"HiddenAndShownBetweenTwoFrames",
                                                      [](Scene& s, EnableProbe& p) {
                                                          hideParent(s, p);
                                                          showParent(s, p);
                                                      },
                                                      nullptr,
                                                      {"c.enable"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lifecycle, TheFirstEnableComesAfterLoadAndBeforeStart) {
    app.RegisterScene("s", [](Scene& s) {
        auto& p = s.CreateObject("A").AddComponent<EnableProbe>();
        // Set after AddComponent has returned and still in time for "a.load", so the first hook
        // waits until the component has been filled in.
        p.label = "a";
    });
    app.LoadNow("s");
    app.Frame(probe::kFrame);
    // Only the first three entries matter here; the frame hook of the same frame comes after them.
    const std::vector<std::string> firstThree(Journal().begin(), Journal().begin() + 3);
    EXPECT_EQ(firstThree, (std::vector<std::string>{"a.load", "a.enable", "a.start"}));
}

}  // namespace
