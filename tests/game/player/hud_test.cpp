// The HUD's sprint, in each of its three speeds, and the pause a level takes when the player
// leaves the game.
#include <gtest/gtest.h>

#include <string>

#include "app/setup.h"
#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/player/FirstPersonController.h"
#include "game/player/durdurma.h"
#include "tests/fresh_start.h"
#include "tests/test_support.h"

using namespace eng;

namespace {

// Length of one frame; the tests below turn their waits into numbers of these.
constexpr double kFrame = 1.0 / 60.0;

// The speeds expected during the burst and after it. The one after is not the scene's own 4.5 but
// a speed the component sets, such as 5 for kosma.
struct SprintCase {
    const char* what;
    const char* component;
    float sprint, after;
};

// Runs one scene, written as text, for each of the sprint components. Only the component's name
// changes, so all of them must answer the same KosmaTikla handler and take the same karakter and
// kosmaimg fields.
class Sprinting : public ::testing::TestWithParam<SprintCase> {
protected:
    void SetUp() override {
        test_support::FreshStart();
        app_ = karanlik::MakeGameApp();
        const std::string type = GetParam().component;
        // The type is spliced in twice, as the component on the button and in the path of its
        // onClick binding; the two must agree, or the click finds no handler.
        const std::string scene = R"({"objects": [
          {"name": "Player", "collider": {"type": "capsule", "radius": 0.4, "height": 1.8},
           "body": {}, "components": [{"type": "FirstPersonController", "ForwardSpeed": 4.5,
                                      "XSensitivity": 1, "YSensitivity": 1}],
           "children": [{"name": "Camera", "components": [{"type": "Camera"}]}]},
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Sprint", "rect": {"size": [100, 100]},
             "components": [{"type": "Button", "onClick": ["/Canvas/Sprint:)" +
                                  type + R"(.KosmaTikla"]},
                            {"type": ")" +
                                  type + R"(", "karakter": "/Player", "kosmaimg": "Fill"}],
             "children": [{"name": "Fill", "rect": {"size": [100, 100]},
                           "components": [{"type": "Image", "fillAmount": 0}]}]}]}]})";
        // The text is captured by value because the app holds on to this function after SetUp has
        // returned.
        app_->SetSceneSource([scene](const std::string& name, std::string& error) {
            SceneLoader loader(".");
            auto s = loader.LoadText(scene, "sprint.json", name);
            // Passing on the first problem makes a mistake in the scene text show up as a failed
            // load and not as an odd speed later.
            if (!loader.problems().empty()) error = loader.problems()[0].Line();
            return s;
        });
        ASSERT_TRUE(app_->LoadNow("sprint"));
        Run(1);
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 3.4 s is 204 frames, which plain truncation
        // could turn into 203.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) app_->Frame(kFrame);
    }
    float Speed() {
        return app_->scene()
            ->Find("/Player")
            ->GetComponent<game::FirstPersonController>()
            ->ForwardSpeed;
    }
    float Fill() {
        return app_->scene()->Find("/Canvas/Sprint/Fill")->GetComponent<Image>()->fillAmount();
    }
    void Press() { app_->scene()->Find("/Canvas/Sprint")->GetComponent<Button>()->Click(); }

    std::unique_ptr<App> app_;
};

TEST_P(Sprinting, ABurstThenItsWalkingSpeedAndNoSecondBurstWithinTheCooldown) {
    const SprintCase& c = GetParam();
    Press();
    EXPECT_EQ(Speed(), c.sprint);
    EXPECT_EQ(Fill(), 1.0f);
    // The burst is still on at 3.4 s and over at 3.6 s, so its end is bracketed without relying on
    // the exact frame.
    Run(3.4);
    EXPECT_EQ(Speed(), c.sprint);
    Run(0.2);
    EXPECT_EQ(Speed(), c.after);
    Run(6.4);
    Press();  // 10 s after the first: refused
    EXPECT_EQ(Speed(), c.after);
    // The image empties evenly over 40 s: after 10 s it shows 1 - 10/40 = 0.75. The refused press
    // must not fill it again.
    EXPECT_NEAR(Fill(), 0.75f, 0.01f);
    // Paused, the cooldown and the image stand still.
    Time::scale = 0.0f;
    // Had the time counted, the fill would be down to 25/40, or about 0.63.
    Run(5);
    EXPECT_NEAR(Fill(), 0.75f, 0.01f);
    Time::scale = 1.0f;
    // The 30 s that remain, plus a few frames to be past the end.
    Run(30.05);
    EXPECT_EQ(Fill(), 0.0f);
    Press();
    EXPECT_EQ(Speed(), c.sprint);
}

INSTANTIATE_TEST_SUITE_P(EachSpeed, Sprinting,
                         ::testing::Values(SprintCase{"kosma", "kosma", 8.0f, 5.0f},
                                           SprintCase{"kosma2", "kosma2", 6.0f, 3.5f},
                                           SprintCase{"the HUD buttons", "UIButtons", 5.0f, 2.5f}),
                         test_support::CaseName<SprintCase>);

// Uses the game's real scenes, as the pause depends on objects each level has and the menu does
// not.
class LeavingTheGame : public test_support::FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        app_ = karanlik::MakeGameApp();
    }
    void LoseFocus() {
        Input::FocusLost();
        // The loss of focus is only noted by the call; the frames let the scene's components
        // respond to it.
        for (int i = 0; i < 2; ++i) app_->Frame(kFrame);
    }
    // Looks at the whole chain of parents, so an object under a hidden panel counts as hidden.
    bool Shown(const char* path) { return app_->scene()->Find(path)->activeInHierarchy(); }
    std::unique_ptr<App> app_;
};

TEST_F(LeavingTheGame, PausesALevelOnceAndNeverTheMenu) {
    ASSERT_TRUE(app_->LoadNow("menu"));
    app_->Frame(kFrame);
    LoseFocus();
    EXPECT_EQ(Time::scale, 1.0f);

    ASSERT_TRUE(app_->LoadNow("labirent"));
    app_->Frame(kFrame);
    LoseFocus();
    EXPECT_EQ(Time::scale, 0.0f);
    EXPECT_TRUE(Shown("/Canvas/durdurmaui"));
    EXPECT_FALSE(Shown("/Canvas/HUD/Pause"));
    // Leaving again while paused keeps the pause; it is no toggle.
    LoseFocus();
    EXPECT_EQ(Time::scale, 0.0f);
    EXPECT_TRUE(Shown("/Canvas/durdurmaui"));
}

TEST_F(LeavingTheGame, OnTheWayOutToTheMenuNothingPauses) {
    ASSERT_TRUE(app_->LoadNow("labirent"));
    app_->Frame(kFrame);
    // Starts the way out, which takes a while. In that time neither the loss of focus nor Escape
    // may stop the clock or open the pause panel.
    app_->scene()->Find("/Canvas")->GetComponent<game::durdurma>()->cikis();
    LoseFocus();
    Input::KeyDown(Key::Escape);
    app_->Frame(kFrame);
    EXPECT_EQ(Time::scale, 1.0f);
    EXPECT_FALSE(Shown("/Canvas/durdurmaui"));
    // About 2.2 s of frames, enough for the delayed load of the menu to happen.
    for (int i = 0; i < 130; ++i) app_->Frame(kFrame);
    EXPECT_EQ(app_->scene()->name(), "menu");
}

}  // namespace
