// Sequences waiting for the platform: ad loads and shows, the store's review flow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/platform/review.h"
#include "engine/platform/rewarded_ads.h"
#include "tests/fresh_start.h"

using namespace eng;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A function-local static, so components, callbacks and tests append to one journal in the order
// things happen.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

std::string Describe(const AdShowResult& r) {
    switch (r.outcome) {
        case AdShowResult::Outcome::Rewarded:
            // The amount is cut to an int, so a reward of 1 reads "rewarded Reward 1" without
            // decimals.
            return "rewarded " + r.reward.type + " " + std::to_string(int(r.reward.amount));
        case AdShowResult::Outcome::Closed:
            return "closed";
        case AdShowResult::Outcome::Failed:
            return "failed: " + r.error;
    }
    return "?";
}

// Uses the platform the way the ad controllers and the rating request do; every line it
// gets to goes into the journal with its frame.
struct Waiter : Component {
    std::vector<std::string> keywords{"korku"};
    AdId ad = 0;
    int64_t ticket = 0;

    static void Mark(const std::string& what) {
        Journal().push_back(what + " @" + std::to_string(Time::frameCount()));
    }
    // Carries no frame number, since its place among the other lines is what shows the order
    // inside a frame; Marks() leaves it out.
    void OnFrame() { Journal().push_back("frame"); }

    // The unit is taken by value because the coroutine outlives the call: a reference to the
    // caller's temporary string would dangle once the first co_await suspends. A failed load ends
    // the sequence before Show; after a good one the ad id is kept in a member for the test to
    // read.
    Sequence LoadThenShow(std::string unit) {
        const AdLoadResult loaded = co_await eng::Ads::Load(unit, keywords);
        if (!loaded.ok()) {
            Mark("load failed: " + loaded.error);
            co_return;
        }
        ad = loaded.ad;
        Mark("loaded");
        const AdShowResult shown = co_await eng::Ads::Show(ad);
        Mark(Describe(shown));
    }
    Sequence ShowOnly(AdId id) {
        const AdShowResult shown = co_await eng::Ads::Show(id);
        Mark(Describe(shown));
    }
    // Same shape as LoadThenShow: a failed request ends the sequence, so LaunchFlow is reached
    // with the ticket of a successful request.
    Sequence AskForReview() {
        const ReviewResult asked = co_await Review::RequestFlow();
        if (!asked.ok) {
            Mark("request failed: " + asked.error);
            co_return;
        }
        ticket = asked.ticket;
        Mark("ticket");
        const ReviewResult launched = co_await Review::LaunchFlow(asked.ticket);
        Mark(launched.ok ? "launched" : "launch failed");
    }
};

class PlatformWaits : public test_support::FreshEngine {
protected:
    // The simulated platform objects are shared by the tests, so they are reset before use. One
    // frame runs before the test body, and the journal is emptied after it so that its "frame"
    // line does not show up in the expectations.
    void SetUp() override {
        FreshEngine::SetUp();
        ads.Reset();
        review.Reset();
        Journal().clear();
        app.AddSystem(std::make_shared<PlatformPump>());
        app.RegisterScene("s", [](Scene& s) {
            s.CreateObject("A").AddComponent<Waiter>();
            s.CreateObject("B");
        });
        app.RegisterScene("other", [](Scene&) {});
        app.LoadNow("s");
        app.Frame(kFrame);
        Journal().clear();
    }
    // Time::scale is shared state too, and one test sets it to 0.
    void TearDown() override {
        ads.Reset();
        review.Reset();
        Time::scale = 1;
    }
    // Looked up afresh on each call; /A and its Waiter must still exist.
    Waiter& waiter() { return *app.scene()->Find("/A")->GetComponent<Waiter>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame(kFrame);
    }
    // The journal without the OnFrame lines.
    std::vector<std::string> Marks() const {
        std::vector<std::string> out;
        for (const auto& j : Journal())
            if (j != "frame") out.push_back(j);
        return out;
    }
    // Reads the frame count at the moment of the call: use a positive offset before running the
    // frames, 0 or a negative one after.
    std::string At(const std::string& what, int64_t framesFromNow) const {
        return what + " @" + std::to_string(Time::frameCount() + framesFromNow);
    }

    SimulatedAds& ads = SimulatedAds::Instance();
    SimulatedReview& review = SimulatedReview::Instance();
    App app;
};

TEST_F(PlatformWaits, ALoadResumesItsSequenceOnTheFrameTheAnswerArrives) {
    struct Case {
        bool ok;
        const char* mark;
    };
    for (const Case& c :
         {Case{true, "loaded"},
          Case{false, "load failed: simulated load failure for unit u1 (no fill)"}}) {
        SCOPED_TRACE(c.mark);
        ads.Reset();
        Journal().clear();
        ads.SetLoadResult(c.ok, 0.5);
        waiter().StartSequence(waiter().LoadThenShow("u1"));
        const std::string expected = At(c.mark, 30);  // 30 frames of 1/60 s
        EXPECT_TRUE(Marks().empty());
        // 29 frames make about 0.483 s, just short of the 0.5 s the load takes.
        Frames(29);
        EXPECT_TRUE(Marks().empty());
        Frames(1);
        EXPECT_EQ(Marks(), std::vector<std::string>{expected});
        EXPECT_EQ(ads.loadRequests(), std::vector<std::string>{"u1"});
        EXPECT_EQ(ads.showing(), c.ok);  // the loaded ad went straight on to be shown
        // In the good case the sequence is now waiting on Show; it is stopped so that it cannot
        // write into the next case's journal.
        waiter().StopAllSequences();
    }
}

TEST_F(PlatformWaits, AShowGivesTheFirstOfRewardCloseOrFailure) {
    struct Case {
        bool rewarded;
        const char* mark;
    };
    for (const Case& c : {Case{true, "rewarded Reward 1"}, Case{false, "closed"}}) {
        SCOPED_TRACE(c.mark);
        ads.Reset();
        ads.SetLoadResult(true, 0);
        Journal().clear();
        waiter().StartSequence(waiter().LoadThenShow("u"));
        Frames(1);
        const AdId ad = waiter().ad;
        ASSERT_TRUE(ads.showing());
        Frames(120);  // an ad on screen waits for the player
        // The one mark is "loaded"; two seconds of frames have added nothing.
        EXPECT_EQ(Marks().size(), 1u);
        ads.EndShown(c.rewarded);
        // EndShown is called between frames, and its result reaches the sequence in the next one.
        const std::string expected = At(c.mark, 1);
        Frames(1);
        EXPECT_EQ(Marks().back(), expected);
        EXPECT_FALSE(ads.CanShow(ad));  // shown once
    }

    // An ad the platform does not have cannot be shown: the wait says so, a frame later.
    Journal().clear();
    waiter().StartSequence(waiter().ShowOnly(999));
    const std::string expected = At("failed: simulated ad 999 cannot be shown", 1);
    Frames(1);
    EXPECT_EQ(Marks(), std::vector<std::string>{expected});
}

TEST_F(PlatformWaits, ResultsArriveAfterOnFrameCallbacksFirstAndAlsoWhileTimeIsStopped) {
    ads.SetLoadResult(true, 0);
    Time::scale = 0;  // an ad plays over a stopped game
    ads.Load("u", {}, [](const AdLoadResult&) { Journal().push_back("callback"); });
    waiter().StartSequence(waiter().LoadThenShow("u"));
    Frames(1);
    // Compares the whole journal, not Marks(), because the order is the point: in one frame
    // OnFrame comes first, then the plain callback, then the sequence resumes.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"frame", "callback", At("loaded", 0)}));
}

// What ends a waiting sequence, and what it waits for when it ends.
struct EndCase {
    const char* name;
    void (*act)(App&);
};
const EndCase kEnds[] = {
    {"object_destroyed", [](App& a) { Destroy(*a.scene()->Find("/A")); }},
    {"component_destroyed",
     [](App& a) { Destroy(*a.scene()->Find("/A")->GetComponent<Waiter>()); }},
    {"object_hidden", [](App& a) { a.scene()->Find("/A")->SetActive(false); }},
    {"hidden_and_shown_again",
     [](App& a) {
         // Hiding alone ends the sequence; showing the object again in the same frame must not
         // bring it back.
         a.scene()->Find("/A")->SetActive(false);
         a.scene()->Find("/A")->SetActive(true);
     }},
    {"scene_changed", [](App&) { Scenes::Load("other"); }},
};
// EndName uses these values as indexes into its phases array, so the two must keep the same order.
enum class Phase { Loading, Showing, AskingTheStore };
struct EndParam {
    EndCase end;
    Phase phase;
    friend void PrintTo(const EndParam& p, std::ostream* os) { *os << p.end.name; }
};
// Five ends times three phases give 15 parameters.
std::vector<EndParam> EndParams() {
    std::vector<EndParam> out;
    for (const EndCase& e : kEnds)
        for (Phase p : {Phase::Loading, Phase::Showing, Phase::AskingTheStore})
            out.push_back({e, p});
    return out;
}

class WaitEnds : public PlatformWaits, public ::testing::WithParamInterface<EndParam> {};

TEST_P(WaitEnds, TheSequenceNeverResumesAndTheLateResultIsDropped) {
    const EndParam& c = GetParam();
    ads.SetLoadResult(true, 0.5);
    if (c.phase == Phase::AskingTheStore) {
        waiter().StartSequence(waiter().AskForReview());
    } else {
        waiter().StartSequence(waiter().LoadThenShow("u"));
        if (c.phase == Phase::Showing) {
            // The 0.5 s load needs these 30 frames before the ad is on screen.
            Frames(30);
            ASSERT_TRUE(ads.showing());
        }
    }
    Journal().clear();
    c.end.act(app);
    Frames(1);  // the end takes hold; the result is still on its way
    // A shown ad gives no result until it is ended, so the late one is made here; a pending load
    // answers by itself within the 60 frames below.
    if (c.phase == Phase::Showing) ads.EndShown(true);
    Frames(60);  // ASan reports any touch of the freed sequence or component
    EXPECT_EQ(Marks(), std::vector<std::string>{});
    EXPECT_EQ(app.scene()->sequenceCount(), 0u);
    EXPECT_EQ(ads.pending(), 0u);
    EXPECT_EQ(review.pending(), 0u);
    // An ad loaded for nobody is given back; a shown one stays spent until destroyed.
    if (c.phase == Phase::Loading) {
        EXPECT_EQ(ads.held(), 0u);
    }
}

std::string EndName(const ::testing::TestParamInfo<EndParam>& info) {
    const char* phases[] = {"while_loading", "while_showing", "while_asking_the_store"};
    // The joined name has to be unique and made of letters, digits and underscores, as GoogleTest
    // demands of a parameter name.
    return std::string(info.param.end.name) + "_" + phases[int(info.param.phase)];
}
INSTANTIATE_TEST_SUITE_P(Table, WaitEnds, ::testing::ValuesIn(EndParams()), EndName);

// Starts a load from OnFrame and is destroyed in the same frame: the answer arrives at step 6
// but the sequence, having begun to wait this frame, would only take it the next.
struct Quitter : Component {
    // Keeps a further OnFrame from starting a second load; the test expects exactly one request.
    bool go = true;
    void OnFrame() {
        if (!go) return;
        go = false;
        StartSequence(Load());
        Destroy(object());
    }
    Sequence Load() {
        co_await eng::Ads::Load("u");
        Journal().push_back("taken");
    }
};

TEST_F(PlatformWaits, AnAdThatArrivedButWasNeverTakenIsGivenBack) {
    ads.SetLoadResult(true, 0);
    app.scene()->Find("/B")->AddComponent<Quitter>();
    Frames(3);
    EXPECT_EQ(ads.loadRequests().size(), 1u);
    EXPECT_EQ(ads.held(), 0u);
    EXPECT_EQ(Marks(), std::vector<std::string>{});
}

TEST_F(PlatformWaits, TheReviewFlowGivesATicketAndIsLaunchedWithIt) {
    Log::ClearHistory();
    waiter().StartSequence(waiter().AskForReview());
    // Already 1 before a frame has run: StartSequence runs the body up to its first co_await.
    EXPECT_EQ(review.requests(), 1);
    Frames(1);
    EXPECT_EQ(Marks(), std::vector<std::string>{At("ticket", 0)});
    // The launch is asked for in the same resume that took the ticket, but its own answer takes
    // one more frame.
    EXPECT_EQ(review.launches(), 1);
    EXPECT_NE(waiter().ticket, 0);
    EXPECT_TRUE(
        Log::Contains("review flow launched with ticket " + std::to_string(waiter().ticket)));
    Frames(1);
    EXPECT_EQ(Marks(), (std::vector<std::string>{At("ticket", -1), At("launched", 0)}));

    Journal().clear();
    review.SetResult(false);
    waiter().StartSequence(waiter().AskForReview());
    // The failure arrives in the first of the three frames, hence the offset of -2 below; the
    // launch count stays at the 1 of the good run.
    Frames(3);
    EXPECT_EQ(Marks(),
              std::vector<std::string>{At("request failed: simulated review failure", -2)});
    EXPECT_EQ(review.launches(), 1);
}

}  // namespace
