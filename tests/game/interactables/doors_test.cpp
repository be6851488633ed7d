/*
 * Loads the doors fixture scene in the real game app, taps objects by path and checks after one
 * frame what the tap did to their box colliders. The content root has to point at the fixture
 * before the scene loads, and TearDown clears it because it is set through a free function and
 * does not go away with the app.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/setup.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/platform/prefs.h"
#include "engine/scene/scene_loader.h"
#include "game/interactables/anahtarh3.h"
#include "tests/fresh_start.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The doors fixture, for what a play script cannot see: the colliders themselves.
class DoorColliders : public test_support::FreshEngine {
protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        FreshEngine::SetUp();
        eng::SetContentRoot(std::string(KARANLIK_SOURCE_DIR) + "/tests/fixtures/interact");
        app_ = karanlik::MakeGameApp();
        ASSERT_TRUE(app_->LoadNow("doors"));
        app_->Frame(kFrame);
    }
    void TearDown() override { eng::SetContentRoot({}); }
    eng::Object& Find(const char* path) { return *app_->scene()->Find(path); }
    void Tap(const char* path) {
        app_->scene()->SendTap(Find(path));
        app_->Frame(kFrame);
    }

    std::unique_ptr<eng::App> app_;
};

TEST_F(DoorColliders, TheSwingingDoorIsATriggerWhileOpen) {
    eng::BoxCollider& box = *Find("/Swing").GetComponent<eng::BoxCollider>();
    // Expected trigger state after each of four taps: the first opens, the second closes, and the
    // second pair shows that the cycle repeats on the same collider.
    const bool openAfter[] = {true, false, true, false};
    for (bool open : openAfter) {
        Tap("/Swing");
        EXPECT_EQ(box.isTrigger, open);
    }
}

TEST_F(DoorColliders, AnOpenedPadlockLosesItsCollider) {
    // A single key is set before the first tap, and the second tap counts on there being none.
    // Each collider is looked up after its tap, since a reference taken earlier could outlive it.
    game::anahtarh3::anahtar = 1;
    Tap("/LockA");
    EXPECT_EQ(Find("/LockA").GetComponent<eng::BoxCollider>(), nullptr);
    // No key, no change.
    Tap("/LockB");
    EXPECT_NE(Find("/LockB").GetComponent<eng::BoxCollider>(), nullptr);
}

}  // namespace
