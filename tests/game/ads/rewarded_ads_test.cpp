/*
 * Runs the rewarded ad controllers against SimulatedAds and checks loading, showing, paying,
 * reloading and logging. A test builds a scene with Load or a smaller one of its own, then runs
 * frames, since a load is answered only after simulated time has passed. What a member pays
 * depends on reklamtik::reklamtiklama, the placement last chosen, and goes into the static coin
 * count and the saved preferences. The simulated ads, settings, preferences and counters are
 * shared by the whole process, so the fixture starts from a fresh game and puts back the ads,
 * settings and preferences afterwards.
 */
#include "engine/platform/rewarded_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/platform/settings.h"
#include "engine/scene/reflect.h"
#include "game/ads/RewardedAdController.h"
#include "game/ads/reklamtik.h"
#include "game/game.h"
#include "game/progress/coinSistem.h"
#include "game/progress/surehesap.h"
#include "tests/fresh_start.h"

using namespace eng;
using namespace game;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// These are registered class names. Load names each object after its member too, so one string
// finds both the object and the component.
const char* const kMembers[] = {"OdReklam",      "OdReklam2",   "OdReklam3",   "OdReklam4",
                                "OlmeReklam",    "OlmeReklam2", "OlmeReklam3", "OlmeReklam4",
                                "AnaMenuOdullu", "OdReklam5",   "OdReklam6",   "OdReklam7",
                                "OdReklam8",     "OdReklam9"};

// The name must be a registered class whose row is a RewardedAdRow, as neither the lookup nor the
// cast is checked here.
RewardedAdRow& RowOf(const char* name) {
    return *static_cast<RewardedAdRow*>(Registry::Get().Find(name)->row.get());
}

/// Every member on an object of its own, named after it, plus `extra` more objects each
/// carrying the member named (for duplicates).
class Ads : public test_support::FreshGame {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        ads().Reset();
        Settings settings;
        // One id for each kind of member, all different, so that a member given the wrong kind's
        // unit shows up in the id checks.
        settings.adUnitIds = {"unit-finish", "unit-death", "unit-menu"};
        settings.adKeyword = "korku";
        Settings::Use(settings);
        app.AddSystem(std::make_shared<PlatformPump>());
        // Cleared last, so that lines logged while setting up are not counted by a test.
        Log::ClearHistory();
    }
    void TearDown() override {
        ads().Reset();
        Settings::Use(Settings{});
        Prefs::OpenInMemory();
    }
    static SimulatedAds& ads() { return SimulatedAds::Instance(); }

    // `extra` is captured by copy because the app keeps the builder and runs it when the scene is
    // loaded by name.
    void Load(std::vector<std::string> extra = {}) {
        app.RegisterScene("s", [extra](Scene& s) {
            // An ASSERT in this lambda ends only the builder, not the test that called Load.
            for (const char* m : kMembers)
                ASSERT_NE(Registry::Get().Create(m, s.CreateObject(m)), nullptr) << m;
            for (size_t i = 0; i < extra.size(); ++i)
                Registry::Get().Create(extra[i], s.CreateObject("Extra" + std::to_string(i)));
            Registry::Get().Create("reklamtik", s.CreateObject("Placement"));
            Object& button = s.CreateObject("Button");
            // The main menu member is the one given a button to show and hide; it is a plain
            // object, found later as /Button.
            auto& ana = *static_cast<RewardedAdController*>(
                s.Find("/AnaMenuOdullu")->GetComponent("AnaMenuOdullu"));
            ana.odreklam = &button;
        });
        ASSERT_TRUE(app.LoadNow("s"));
    }
    // Looks the component up afresh on each call, so no pointer is kept across a scene load. The
    // object is taken to have the same name as the member unless one is given, and both must
    // exist.
    RewardedAdController& Member(const std::string& name, const std::string& object = "") {
        Object* o = app.scene()->Find("/" + (object.empty() ? name : object));
        return *static_cast<RewardedAdController*>(o->GetComponent(name));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame(kFrame);
    }
    // Keeps only lines that begin with one of the two phrases, since rfind from position 0 can
    // match nowhere but at the start. Other log lines cannot upset the exact counts in the tests.
    static std::vector<Log::Line> Lines() {
        std::vector<Log::Line> out;
        for (const auto& l : Log::History())
            if (l.text.rfind("Rewarded ad", 0) == 0 || l.text.rfind("Loading the", 0) == 0)
                out.push_back(l);
        return out;
    }
    App app;
};

TEST_F(Ads, EachMemberHasItsOwnInstanceAndUnit) {
    Load();
    Frames(1);
    for (const char* m : kMembers) {
        SCOPED_TRACE(m);
        EXPECT_EQ(RowOf(m).instance.get(), &Member(m));
    }
    EXPECT_EQ(Member("OdReklam")._adUnitId, "unit-finish");
    EXPECT_EQ(Member("OdReklam9")._adUnitId, "unit-finish");
    EXPECT_EQ(Member("OlmeReklam4")._adUnitId, "unit-death");
    EXPECT_EQ(Member("AnaMenuOdullu")._adUnitId, "unit-menu");
    // One load each, at start.
    EXPECT_EQ(ads().loadRequests().size(), std::size(kMembers));
    // A new scene's controllers register afresh: the old scene's instance reads as absent.
    app.RegisterScene("empty", [](Scene&) {});
    ASSERT_TRUE(app.LoadNow("empty"));
    EXPECT_FALSE(RowOf("OdReklam").instance);
}

TEST_F(Ads, ASecondLiveControllerOfAMemberRemovesItself) {
    Load({"OdReklam", "OlmeReklam"});
    Frames(2);
    EXPECT_EQ(RowOf("OdReklam").instance.get(), &Member("OdReklam"));
    EXPECT_EQ(RowOf("OlmeReklam").instance.get(), &Member("OlmeReklam"));
    // The component goes, its object stays; it never asked for an ad.
    Object* extra = app.scene()->Find("/Extra0");
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->GetComponent("OdReklam"), nullptr);
    EXPECT_EQ(app.scene()->Find("/Extra1")->GetComponent("OlmeReklam"), nullptr);
    EXPECT_EQ(ads().loadRequests().size(), std::size(kMembers));
}

TEST_F(Ads, ALoadedAdIsShownOnceAndTheRewardIsLogged) {
    Load();
    // 40 frames at 1/60 s are about 0.67 s, past the half second.
    Frames(40);  // loads answer after 0.5 s
    RewardedAdController& ad = Member("OlmeReklam");
    ASSERT_NE(ad.rewardedAd, 0u);
    // 1 is this member's placement, which pays 50, so the 10 coins below become 60.
    reklamtik::reklamtiklama = 1;
    coinSistem::coin = 10;
    // Drops the lines from loading, so that the single line expected below is the reward's.
    Log::ClearHistory();
    ad.ShowRewardedAd();
    EXPECT_TRUE(ads().showing());
    EXPECT_EQ(ads().showingUnit(), "unit-death");
    // Ends the ad with the reward earned; the frames after it give the callbacks time to run.
    ads().EndShown(true);
    Frames(2);
    EXPECT_EQ(coinSistem::coin, 60);
    EXPECT_EQ(Prefs::GetFloat("skorcoin"), 60);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    EXPECT_EQ(lines[0].text, "Rewarded ad rewarded the user. Type: Reward, amount: 1.");
    // Spent, and this member does not reload: the button now does nothing.
    ad.ShowRewardedAd();
    EXPECT_FALSE(ads().showing());
}

TEST_F(Ads, LoadLinesAndAFailedLoadAtErrorLevelWithoutRetry) {
    ads().SetLoadResult(true, 0.5);
    // A scene with a single controller, so the lines found are all from one load.
    app.RegisterScene(
        "one", [](Scene& s) { Registry::Get().Create("OdReklam", s.CreateObject("OdReklam")); });
    ASSERT_TRUE(app.LoadNow("one"));
    Frames(40);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Loading the rewarded ad.");
    EXPECT_EQ(lines[0].level, LogLevel::Info);
    // The text carries the ad's handle, which is read from the controller rather than fixed here.
    EXPECT_EQ(lines[1].text, "Rewarded ad loaded with response : simulated ad " +
                                 std::to_string(Member("OdReklam").rewardedAd) +
                                 " for unit unit-finish");
    EXPECT_EQ(lines[1].level, LogLevel::Info);

    Log::ClearHistory();
    ads().SetLoadResult(false, 0.5);
    // Loading the same scene again builds a new controller, which asks once more under the failing
    // result set above.
    ASSERT_TRUE(app.LoadNow("one"));
    // Ten simulated seconds, far beyond the half-second answer, leave room for a retry to show up
    // in the counts.
    Frames(600);
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Loading the rewarded ad.");
    EXPECT_EQ(lines[1].text,
              "Rewarded ad failed to load an ad with error : simulated load failure for unit "
              "unit-finish (no fill)");
    EXPECT_EQ(lines[1].level, LogLevel::Error);
    EXPECT_EQ(ads().loadRequests().size(), 2u);  // one per scene load, no retry
    // With no ad held after the failure, the call must do nothing.
    Member("OdReklam").ShowRewardedAd();
    EXPECT_FALSE(ads().showing());
}

// `coins` is what the member adds when reklamtiklama equals `placement`; `reload` tells whether it
// asks for another ad after paying out or refusing.
struct Reward {
    const char* member;
    int32_t placement;
    float coins;
    bool reload;
};

// The reward table: a matching placement pays, any other pays nothing; the reload rule holds
// either way.
TEST_F(Ads, EachMemberPaysOnlyForItsOwnPlacementAndReloadsByItsRow) {
    Load();
    Frames(40);
    const std::vector<Reward> table = {
        {"OdReklam", 0, 100, true},      {"OdReklam2", 0, 100, false},
        {"OdReklam3", 0, 50, false},     {"OdReklam4", 0, 100, false},
        {"OlmeReklam", 1, 50, false},    {"OlmeReklam2", 3, 50, false},
        {"OlmeReklam3", 4, 20, false},   {"OlmeReklam4", 5, 50, false},
        {"AnaMenuOdullu", 2, 125, true}, {"OdReklam5", 6, 50, true},
        {"OdReklam6", 7, 0, true},       {"OdReklam7", 8, 0, true},
        {"OdReklam8", 9, 0, true},       {"OdReklam9", 10, 0, true},
    };
    for (const Reward& r : table) {
        SCOPED_TRACE(r.member);
        RewardedAdController& ad = Member(r.member);
        // The wrong placement goes first, then the right one. OlmeReklam has placement 1: with 2
        // the coins stay at 1000, with 1 they become 1050.
        for (const bool matching : {false, true}) {
            // Members with placement 0 are run with 0 only.
            if (!matching && r.placement == 0) continue;
            reklamtik::reklamtiklama = matching ? r.placement : r.placement + 1;
            coinSistem::coin = 1000;
            const size_t before = ads().loadRequests().size();
            // The payout is called directly, without showing an ad, so the change in load requests
            // comes from this call alone.
            ad.KatKazan1();
            EXPECT_EQ(coinSistem::coin, matching ? 1000 + r.coins : 1000);
            EXPECT_EQ(ads().loadRequests().size(), before + (r.reload ? 1 : 0));
        }
    }
    // The store was empty when the test began, so the saved values of 59 were written during it,
    // along with the counters.
    EXPECT_EQ(surehesap::saniye, 59);
    EXPECT_EQ(Prefs::GetFloat("saniyess"), 59);
    EXPECT_EQ(surehesap::saniye2, 59);
    EXPECT_EQ(Prefs::GetFloat("saniyess2"), 59);
}

TEST_F(Ads, TheSecondCoinAdRefusesDuringItsCooldown) {
    Load();
    Frames(40);
    // The ad is already loaded by now, so only the counter can be what refuses it.
    surehesap::saniye2 = 3;
    Member("OdReklam5").ShowRewardedAd();
    EXPECT_FALSE(ads().showing());
    surehesap::saniye2 = 0;
    Member("OdReklam5").ShowRewardedAd();
    EXPECT_TRUE(ads().showing());
}

struct Visibility {
    float dakika;
    float saniye;
    bool startsShown;
    bool shown;
};

TEST_F(Ads, TheMainMenuButtonFollowsItsCooldown) {
    Load();
    Frames(1);
    Object& button = *app.scene()->Find("/Button");
    // The rows with -1 start once shown and once hidden, so leaving the button alone can be told
    // from setting it. The last row shows that 0 seconds is not enough to bring the button back
    // while `dakika` is 2.
    const std::vector<Visibility> table = {
        {0, 59, true, false},                           // cooling down: hidden
        {0, 0, false, true},                            // over: shown
        {0, -0.01f, false, true}, {-1, 5, true, true},  // neither rule: left as it is
        {-1, 5, false, false},    {2, 0, false, false},
    };
    for (const Visibility& v : table) {
        SCOPED_TRACE(testing::Message() << v.dakika << " " << v.saniye << " " << v.startsShown);
        button.SetActive(v.startsShown);
        surehesap::dakika = v.dakika;
        surehesap::saniye = v.saniye;
        // Called directly, so no other part of a frame can change the counters between setting
        // them and the check.
        Member("AnaMenuOdullu").OnFrame();
        EXPECT_EQ(button.activeSelf(), v.shown);
    }
}

TEST_F(Ads, APlacementStartsAtNoneWhenItsSceneStarts) {
    // Set before the scene exists, so the 0 read after the first frame must come from the scene
    // starting.
    reklamtik::reklamtiklama = 7;
    Load();
    Frames(1);
    EXPECT_EQ(reklamtik::reklamtiklama, 0);
    const ClassInfo* info = Registry::Get().Find("reklamtik");
    for (int n = 1; n <= 10; ++n) {
        // The first handler has no number and the rest end in 2 to 10; each one sets the placement
        // to its own number.
        const std::string name = "reklamtiklamavoid" + (n == 1 ? "" : std::to_string(n));
        const HandlerInfo* h = info->FindHandler(name);
        ASSERT_NE(h, nullptr) << name;
        h->call(app.scene()->Find("/Placement")->GetComponent("reklamtik"), 0);
        EXPECT_EQ(reklamtik::reklamtiklama, n);
    }
}

}  // namespace
