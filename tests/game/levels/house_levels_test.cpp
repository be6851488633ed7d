// The level end of the haunted house and the hospital, on a scene with nothing else: what the
// controller pays for each order of finish and death, and what the two puzzle doors show.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/setup.h"
#include "engine/audio/audio.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/text.h"
#include "game/interactables/Puzzle.h"
#include "game/interactables/gorevler.h"
#include "game/levels/ma3bitirme3.h"
#include "game/progress/coinSistem.h"
#include "game/progress/oylama.h"
#include "tests/fresh_start.h"
#include "tests/test_support.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class HouseLevelEnd : public test_support::FreshEngine {
protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        FreshEngine::SetUp();
        eng::SetContentRoot(std::string(KARANLIK_SOURCE_DIR) + "/tests/fixtures/house");
        app_ = karanlik::MakeGameApp();
        ASSERT_TRUE(app_->LoadNow("ending"));
        app_->Frame(kFrame);
        controller_ = app_->scene()->FindComponent<game::ma3bitirme3>();
        ASSERT_NE(controller_, nullptr);
    }
    void TearDown() override { eng::SetContentRoot({}); }
    void Run(double seconds) {
        // The 1e-9 margin absorbs the rounding error that builds up in t, so a whole number of
        // frames does not gain an extra one: 0.5 s is meant to give 30 frames and 1.45 s to give
        // 87.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) app_->Frame(kFrame);
    }
    eng::Object& Find(const char* path) { return *app_->scene()->Find(path); }
    // Takes the parents into account: an element that is itself active still counts as hidden when
    // its canvas is not shown.
    bool Shown(const char* path) { return Find(path).activeInHierarchy(); }
    void Tap(const char* path) {
        app_->scene()->SendTap(Find(path));
        app_->Frame(kFrame);
    }
    // Reads the stored value, not the static in coinSistem, so a test can tell that the award was
    // written out as well as added in memory.
    float SavedCoins() { return eng::Prefs::GetFloat("skorcoin"); }

    std::unique_ptr<eng::App> app_;
    game::ma3bitirme3* controller_ = nullptr;
};

TEST_F(HouseLevelEnd, StartWritesTheAwardsAndHidesTheOverlay) {
    // The same amounts the end orders below expect to be paid: 200 for a finish, 100 for a death.
    EXPECT_EQ(Find("/Canvas/Finish/Award").GetComponent<eng::Text>()->text, "200");
    EXPECT_EQ(Find("/Canvas/Death/Award").GetComponent<eng::Text>()->text, "100");
    EXPECT_FALSE(Shown("/Canvas/loading"));
    EXPECT_FALSE(controller_->tiklama);
}

TEST_F(HouseLevelEnd, TheFinishPaysBeforeTheWaitAndLeavesAfterIt) {
    // The coins and the overlay are checked with no frame run in between, so both must happen
    // inside the call itself. Only the scene change waits.
    controller_->BitirmeOyunTik();
    EXPECT_FLOAT_EQ(SavedCoins(), 200.0f);
    EXPECT_TRUE(Shown("/Canvas/loading"));
    // This test root has no menu: the load shows as the line saying so.
    Run(1.45);
    // 87 frames have passed here, 1.45 s, and the next six bring it to 1.55 s, so the load must
    // fall between the two, around one and a half seconds.
    EXPECT_FALSE(eng::Log::Contains("scene \"menu\""));
    Run(0.1);
    EXPECT_TRUE(eng::Log::Contains("scene \"menu\""));
}

struct EndOrder {
    const char* what;
    std::vector<bool> finishes;  ///< true: the finish entry, false: the death entry
    float coins;
};

class HouseLevelEndOrders : public HouseLevelEnd, public ::testing::WithParamInterface<EndOrder> {};

// One level end pays once, whichever comes first and however soon the next one follows.
TEST_P(HouseLevelEndOrders, OnlyTheFirstEndPays) {
    // The entries are called 0.5 s apart, so a second one lands inside the first one's wait,
    // before the menu load is due.
    for (bool finish : GetParam().finishes) {
        if (finish)
            controller_->BitirmeOyunTik();
        else
            controller_->OlmeTik();
        Run(0.5);
    }
    // Brings even a single entry to 2 s after its call, past the end of the wait, so a payment
    // made late in the sequence would show in the totals too.
    Run(1.5);
    EXPECT_FLOAT_EQ(game::coinSistem::coin, GetParam().coins);
    EXPECT_FLOAT_EQ(SavedCoins(), GetParam().coins);
}

INSTANTIATE_TEST_SUITE_P(Orders, HouseLevelEndOrders,
                         ::testing::Values(EndOrder{"finish", {true}, 200},
                                           EndOrder{"death", {false}, 100},
                                           EndOrder{"finish twice", {true, true}, 200},
                                           EndOrder{"death twice", {false, false}, 100},
                                           EndOrder{"finish then death", {true, false}, 200},
                                           EndOrder{"death then finish", {false, true}, 100}),
                         test_support::CaseName<EndOrder>);

// The two doors keep the same rules but have their own screens and piece counters, so each test
// below runs once per door with the paths and the setter taken from here.
struct PuzzleDoor {
    const char* what;
    const char* door;
    const char* notice;
    const char* finish;
    const char* rate;
    // A plain function pointer, so the lambdas that fill it cannot capture anything.
    void (*setPieces)(int);
};

class PuzzleDoors : public HouseLevelEnd, public ::testing::WithParamInterface<PuzzleDoor> {
protected:
    // Taps the case's door with `pieces` puzzle pieces found.
    const PuzzleDoor& TapWith(int pieces) {
        const PuzzleDoor& d = GetParam();
        d.setPieces(pieces);
        Tap(d.door);
        return d;
    }
};

TEST_P(PuzzleDoors, SixPiecesShowTheNoticeForFourSeconds) {
    const PuzzleDoor& d = TapWith(6);
    EXPECT_FALSE(Shown(d.finish));
    ASSERT_TRUE(Shown(d.notice));
    // The text sits on the notice's first child, so the order of children in the fixture matters.
    EXPECT_EQ(Find(d.notice).children().front()->GetComponent<eng::Text>()->text,
              "You must find 7 puzzle pieces!");
    // A second tap 2 s later does not keep it up: the first wait to end hides it.
    Run(2.0);
    // The first tap's wait ends about 4 s after it, the second's would end near 6 s. The checks
    // fall at about 3.93 s and 4.08 s after the first tap, so only the first wait can account for
    // the notice going away.
    Tap(d.door);
    Run(1.9);
    EXPECT_TRUE(Shown(d.notice));
    Run(0.15);
    EXPECT_FALSE(Shown(d.notice));
}

TEST_P(PuzzleDoors, SevenPiecesOpenTheFinishAsOftenAsTapped) {
    const PuzzleDoor& d = TapWith(7);
    EXPECT_TRUE(Shown(d.finish));
    EXPECT_TRUE(Shown(d.rate));
    EXPECT_FALSE(Shown(d.notice));
    // Hidden by hand so that the next check proves the second tap shows it again. That tap comes
    // with 8 pieces, which shows that more than seven also opens the door.
    Find(d.finish).SetActive(false);
    TapWith(8);
    EXPECT_TRUE(Shown(d.finish));
    EXPECT_EQ(eng::Audio::recorder()->Count(Find(d.door), "door_open"), 2);
}

TEST_P(PuzzleDoors, AnAnsweredPromptNeverShows) {
    game::oylama::rateprefs = 10;
    game::oylama::Kaydetrate();
    // SetUp has already started a level with the prompt unanswered, so the scene is loaded again
    // once the answer is saved. controller_ was found in the earlier scene and would have to be
    // looked up anew before any use here.
    ASSERT_TRUE(app_->LoadNow("ending"));
    app_->Frame(kFrame);
    const PuzzleDoor& d = TapWith(7);
    EXPECT_TRUE(Shown(d.finish));
    EXPECT_FALSE(Shown(d.rate));
}

// The hospital's counter is a member of an instance, which the lambda reads when it is called,
// after SetUp has loaded the scene, and not when this list is built.
INSTANTIATE_TEST_SUITE_P(
    Doors, PuzzleDoors,
    ::testing::Values(PuzzleDoor{"house", "/HouseDoor", "/Canvas/Notice", "/Canvas/Finish",
                                 "/Canvas/Rate", [](int n) { game::Puzzle::puzzle = n; }},
                      PuzzleDoor{"hospital", "/HospitalDoor", "/Canvas/Notice2", "/Canvas/Finish2",
                                 "/Canvas/Rate2",
                                 [](int n) { game::gorevler::instance->puzzlesayi = n; }}),
    test_support::CaseName<PuzzleDoor>);

}  // namespace
