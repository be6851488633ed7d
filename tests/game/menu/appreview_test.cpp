/*
 * Drives the two review components through a simulated store: each fixture loads a scene holding
 * one, runs frames by hand and compares the store's counts of requests and launches. PlatformPump
 * is added to the app because a request is answered during a frame, not inside the call that makes
 * it. The store is a singleton and appreview is reached through its static instance, so state
 * outlives a single test unless it is reset. The appreview2 test replays launches by loading the
 * same scene again.
 */
#include "game/menu/appreview.h"

#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/platform/review.h"
#include "game/menu/appreview2.h"
#include "tests/fresh_start.h"

using namespace eng;
using namespace game;

namespace {

constexpr double kFrame = 1.0 / 60.0;

class AppReview : public test_support::FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        store.Reset();
        app.AddSystem(std::make_shared<PlatformPump>());
        app.RegisterScene("level",
                          [](Scene& s) { s.CreateObject("Review").AddComponent<appreview>(); });
        app.RegisterScene("menu", [](Scene&) {});
        app.LoadNow("level");
        app.Frame(kFrame);
    }
    // A refusal or a count left in the singleton would reach the next test.
    void TearDown() override { store.Reset(); }

    SimulatedReview& store = SimulatedReview::Instance();
    App app;
};

TEST_F(AppReview, AsksForAFlowThenLaunchesItWithTheTicketItGot) {
    ASSERT_TRUE(appreview::instance);
    appreview& r = *appreview::instance;
    r.RequestReviewsvoid();
    EXPECT_EQ(store.requests(), 1);
    EXPECT_EQ(r.reviewManager, &ReviewService::Get());
    app.Frame(kFrame);
    ASSERT_EQ(store.launches(), 1);
    ASSERT_NE(r.playReviewInfo, 0);  // held while the launch is under way
    EXPECT_TRUE(
        Log::Contains("review flow launched with ticket " + std::to_string(r.playReviewInfo)));
    app.Frame(kFrame);
    EXPECT_EQ(r.playReviewInfo, 0);
}

TEST_F(AppReview, ARefusedRequestEndsQuietly) {
    store.SetResult(false);
    appreview::instance->RequestReviewsvoid();
    // Five frames are more than the two that a granted request takes from asking to letting go of
    // its ticket.
    for (int i = 0; i < 5; ++i) app.Frame(kFrame);
    EXPECT_EQ(store.launches(), 0);
    EXPECT_EQ(appreview::instance->playReviewInfo, 0);
    EXPECT_EQ(Log::CountErrors(), 0);
    EXPECT_EQ(app.scene()->sequenceCount(), 0u);
}

TEST_F(AppReview, LeavingTheLevelMidRequestLaunchesNothing) {
    appreview::instance->RequestReviewsvoid();
    // The request is still unanswered here, as no frame has run since it was made.
    Scenes::Load("menu");
    for (int i = 0; i < 5; ++i) app.Frame(kFrame);
    EXPECT_EQ(store.requests(), 1);
    EXPECT_EQ(store.launches(), 0);
    EXPECT_FALSE(appreview::instance);
}

}  // namespace

namespace {

// Each start of the scene carrying appreview2 is a launch; only the third and the sixth ask.
TEST(AppReview2, AsksForARatingAtTheThirdAndSixthLaunchOnly) {
    test_support::FreshStart();
    SimulatedReview& store = SimulatedReview::Instance();
    store.Reset();
    App app;
    app.AddSystem(std::make_shared<PlatformPump>());
    app.RegisterScene("menu",
                      [](Scene& s) { s.CreateObject("Review").AddComponent<appreview2>(); });
    // Running totals, since the store is reset once: launch 4 still reads 1, and launch 6 raises
    // it to 2.
    const std::vector<int> asked = {0, 0, 1, 1, 1, 2, 2};
    for (int launch = 1; launch <= 7; ++launch) {
        // Each load builds a new appreview2, so only the stored launchCountt carries the count on.
        app.LoadNow("menu");
        for (int i = 0; i < 3; ++i) app.Frame(kFrame);
        EXPECT_EQ(Prefs::GetInt("launchCountt"), launch);
        EXPECT_EQ(store.requests(), asked[launch - 1]) << "launch " << launch;
        EXPECT_EQ(store.launches(), asked[launch - 1]) << "launch " << launch;
    }
    store.Reset();
}

}  // namespace
