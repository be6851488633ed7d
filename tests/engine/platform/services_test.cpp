/*
 * Exercises links, quit requests, simulated rewarded ads and the simulated review flow through
 * direct calls. These services keep process-wide state, so the tests reset what they use before
 * relying on counts or results. Ad and review requests only queue an answer, which is delivered by
 * a later Pump, called either directly or by an App frame that has a PlatformPump system. Many
 * callbacks write to locals of the test, so pending work must not outlive them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/links.h"
#include "engine/platform/platform.h"
#include "engine/platform/quit.h"
#include "engine/platform/review.h"
#include "engine/platform/rewarded_ads.h"

namespace {

using eng::SimulatedAds;

// Takes the place of the real opener, so that no browser starts and the addresses handed over can
// be compared. It keeps only a reference to the list, which therefore has to outlive it.
class RecordingOpener : public eng::LinkOpener {
public:
    explicit RecordingOpener(std::vector<std::string>& seen) : seen_(seen) {}
    // Success is reported for any address, so the result of Links::Open depends on its own check
    // alone.
    bool Open(const std::string& url, std::string&) override {
        seen_.push_back(url);
        return true;
    }

private:
    std::vector<std::string>& seen_;
};

TEST(Links, OnlyHttpAndHttpsAddressesAreOpened) {
    std::vector<std::string> handed;
    // The opener, the record of opened links, the headless switch and the log history are all
    // static state, and the exact comparisons below need each at a known start.
    eng::Links::Replace(std::make_unique<RecordingOpener>(handed));
    eng::Links::ClearOpened();
    eng::Links::SetHeadless(false);
    eng::Log::ClearHistory();
    struct Case {
        const char* url;
        bool ok;
    };
    for (const Case& c :
         {Case{"https://discord.gg/karanlik", true}, Case{"HTTP://example.com/a?b=c", true},
          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"https://", false}, Case{"https:///path", false},
          Case{"https://example.com/a b", false}, Case{"--help", false},
          Case{"https://example.com/$(reboot)", true}, Case{"", false}}) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(eng::Links::Open(c.url), c.ok);
    }
    EXPECT_EQ(handed,
              (std::vector<std::string>{"https://discord.gg/karanlik", "HTTP://example.com/a?b=c",
                                        "https://example.com/$(reboot)"}));
    EXPECT_EQ(eng::Links::Opened(), handed);
    // Seven of the ten cases are refused, and each refusal, the empty address included, logs
    // exactly one error.
    EXPECT_EQ(eng::Log::CountErrors(), 7);

    // Headless: printed and recorded, never handed over.
    eng::Links::SetHeadless(true);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(eng::Links::Open("https://icons8.com"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "open link: https://icons8.com\n");
    // Still the three from the loop: headless mode adds to Opened() but does not reach the opener.
    EXPECT_EQ(handed.size(), 3u);
    EXPECT_EQ(eng::Links::Opened().back(), "https://icons8.com");
    // The recorder refers to the local `handed`, so it is taken out before that vector goes away.
    eng::Links::Replace(nullptr);
    eng::Links::ClearOpened();
}

TEST(Quit, IsRecordedAndReachesTheApp) {
    eng::App app;
    // The count is static and would otherwise include requests from earlier tests.
    eng::Quit::Reset();
    eng::Quit::Request();
    EXPECT_EQ(eng::Quit::requests(), 1);
    EXPECT_TRUE(app.quitRequested());
}

// The ads object is a singleton that outlives each test, so it is reset on both sides. The second
// reset also drops callbacks that still point at a finished test's locals.
class Ads : public testing::Test {
protected:
    void SetUp() override { ads.Reset(); }
    void TearDown() override { ads.Reset(); }
    // Advances only the ads, without an App, in steps of 1/60 s: 30 calls make half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ads.Pump(1.0 / 60.0);
    }
    SimulatedAds& ads = SimulatedAds::Instance();
};

TEST_F(Ads, ALoadAnswersOnTheMainLoopAfterHalfASecond) {
    std::optional<eng::AdLoadResult> result;
    ads.Load("unit-a", {"horror"}, [&](const eng::AdLoadResult& r) { result = r; });
    EXPECT_FALSE(result);  // never from inside the call
    // 29 frames are about 0.483 s and 31 are about 0.517 s. Checking on either side of 0.5 s keeps
    // rounding in the summed steps from deciding the result.
    Frames(29);
    EXPECT_FALSE(result);
    Frames(2);
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->ok());
    EXPECT_TRUE(ads.CanShow(result->ad));
    EXPECT_EQ(ads.loadRequests(), std::vector<std::string>{"unit-a"});
}

TEST_F(Ads, AFailingLoadDeliversAnErrorAndNoAd) {
    // The second argument is the delay in seconds. Even with 0 the answer waits for the next pump,
    // as the check right after Load shows.
    ads.SetLoadResult(false, 0);
    std::optional<eng::AdLoadResult> result;
    ads.Load("unit-a", {}, [&](const eng::AdLoadResult& r) { result = r; });
    EXPECT_FALSE(result);
    Frames(1);
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->ok());
    EXPECT_FALSE(result->error.empty());
    EXPECT_FALSE(ads.CanShow(result->ad));
}

TEST_F(Ads, AShownAdEndsWhenTheRunnerSaysAndIsSpent) {
    ads.SetLoadResult(true, 0);
    eng::AdId ad = 0;
    ads.Load("unit-m", {}, [&](const eng::AdLoadResult& r) { ad = r.ad; });
    Frames(1);
    ASSERT_TRUE(ads.CanShow(ad));

    std::vector<std::string> events;
    ads.Show(
        ad, [&](const eng::AdReward& r) { events.push_back("reward " + r.type); },
        [&] { events.push_back("closed"); });
    EXPECT_TRUE(ads.showing());
    EXPECT_EQ(ads.showingUnit(), "unit-m");
    // The ad is spent as soon as it is shown, not when it ends.
    EXPECT_FALSE(ads.CanShow(ad));
    // 600 frames are ten seconds, twice the time after which an ad in a window ends by itself.
    Frames(600);
    EXPECT_TRUE(events.empty());  // headless ads wait for the runner

    // EndShown only queues the outcome. The next pump runs the callbacks, the reward before the
    // close.
    EXPECT_TRUE(ads.EndShown(true));
    EXPECT_TRUE(events.empty());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"reward Reward", "closed"}));
    EXPECT_FALSE(ads.showing());
    EXPECT_FALSE(ads.CanShow(ad));
    // With no ad on screen there is nothing to end, which is reported as false.
    EXPECT_FALSE(ads.EndShown(true));
}

TEST_F(Ads, ClosedWithoutRewardGivesOnlyTheClose) {
    ads.SetLoadResult(true, 0);
    eng::AdId ad = 0;
    ads.Load("u", {}, [&](const eng::AdLoadResult& r) { ad = r.ad; });
    Frames(1);
    int rewards = 0, closes = 0;
    ads.Show(
        ad, [&](const eng::AdReward&) { ++rewards; }, [&] { ++closes; });
    ads.EndShown(false);
    Frames(1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 1);
}

TEST_F(Ads, InAWindowAnAdEndsByItselfAfterFiveSecondsWithTheReward) {
    ads.SetLoadResult(true, 0);
    ads.SetWindowed(true);
    eng::AdId ad = 0;
    ads.Load("u", {}, [&](const eng::AdLoadResult& r) { ad = r.ad; });
    Frames(1);
    int rewards = 0;
    ads.Show(ad, [&](const eng::AdReward&) { ++rewards; });
    // 298 frames are about 4.97 s, just short of the five seconds; three more bring the total to
    // about 5.02 s.
    Frames(60 * 5 - 2);
    EXPECT_EQ(rewards, 0);
    EXPECT_TRUE(ads.showing());
    Frames(3);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(ads.showing());
}

TEST_F(Ads, CallbacksOfAGoneOwnerAreDropped) {
    ads.SetLoadResult(true, 0);
    int calls = 0;
    auto owner = std::make_shared<int>(0);
    ads.Load(
        "u", {}, [&](const eng::AdLoadResult&) { ++calls; }, owner);
    // This drops the last strong reference. Had the queued load kept one of its own, the callback
    // would still run and count.
    owner.reset();
    Frames(1);
    EXPECT_EQ(calls, 0);
    // The entry is removed, not merely skipped, so it does not stay in the queue.
    EXPECT_EQ(ads.pending(), 0u);
}

TEST_F(Ads, ALoadStartedFromACallbackAnswersAtALaterPump) {
    ads.SetLoadResult(true, 0);
    int loads = 0;
    // The function passes itself to the next Load, so it needs a name and is captured by
    // reference. It stops asking at the third answer.
    std::function<void(const eng::AdLoadResult&)> again = [&](const eng::AdLoadResult&) {
        if (++loads < 3) ads.Load("u", {}, again);
    };
    ads.Load("u", {}, again);
    // The second load has no delay either, yet it is not answered in the pump that started it.
    // Each frame therefore delivers one: 1 after this frame, 3 after two more.
    Frames(1);
    EXPECT_EQ(loads, 1);
    Frames(2);
    EXPECT_EQ(loads, 3);
}

TEST(PlatformPump, DeliversResultsWithinTheFrame) {
    auto& ads = SimulatedAds::Instance();
    ads.Reset();
    ads.SetLoadResult(true, 0);
    eng::App app;
    app.AddSystem(std::make_shared<eng::PlatformPump>());
    app.RegisterScene("bos", [](eng::Scene&) {});
    ASSERT_TRUE(app.LoadNow("bos"));
    bool loaded = false;
    ads.Load("u", {}, [&](const eng::AdLoadResult& r) { loaded = r.ok(); });
    // No Pump is called by hand: the PlatformPump system delivers the answer inside this one
    // frame.
    app.Frame(1.0 / 60.0);
    EXPECT_TRUE(loaded);
    ads.Reset();
}

TEST(Review, RequestAndLaunchCompleteAtTheNextPumpAsTheRunnerSet) {
    auto& review = eng::SimulatedReview::Instance();
    review.Reset();
    // The returned object is filled in later, so the caller keeps it and looks at `done`. Pumping
    // the simulated review completes it because that is the service Get() returns here.
    auto request = eng::ReviewService::Get().RequestReviewFlow();
    EXPECT_FALSE(request->done);
    review.Pump(0);
    ASSERT_TRUE(request->done);
    ASSERT_TRUE(request->ok);
    auto launch = eng::ReviewService::Get().LaunchReviewFlow(request->ticket);
    review.Pump(0);
    EXPECT_TRUE(launch->done && launch->ok);

    review.SetResult(false);
    auto failed = eng::ReviewService::Get().RequestReviewFlow();
    review.Pump(0);
    EXPECT_TRUE(failed->done);
    EXPECT_FALSE(failed->ok);
    EXPECT_FALSE(failed->error.empty());
    // The failed request counts as a request too; only the first one went on to a launch.
    EXPECT_EQ(review.requests(), 2);
    EXPECT_EQ(review.launches(), 1);
    review.Reset();
}

}  // namespace
