// The caves' level flow on a bare fixture: each level end pays once whichever entry comes
// first, the first cave's door opens at exactly five keys, and a shown ending wins.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "app/setup.h"
#include "engine/audio/audio.h"
#include "engine/core/app.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"
#include "game/interactables/ma2key.h"
#include "game/levels/LevelEnd.h"
#include "game/levels/keyler2.h"
#include "game/progress/coinSistem.h"
#include "tests/fresh_start.h"
#include "tests/test_support.h"

using namespace eng;

namespace {

constexpr double kOneFrame = 1.0 / 60.0;

// The first cave's controller on the player and its door, and the second cave's door, with
// the screens and texts they name.
const char* kScene = R"({"objects": [
  {"name": "Player", "collider": {"type": "capsule", "radius": 0.4, "height": 1.8}, "body": {},
   "components": [{"type": "keyler2", "loadingekran": "/Loading", "anahtar1kupu": "/Fig1",
     "anahtarkupuslender": "/Fig2", "Kamera": "Camera", "anahtardonmeslender": "/Fig3",
     "anahtardonmeslendertransform": "/Fig3", "slenderkapiaralik": "/Fig4",
     "slenderkapiaralikdonme": "/Fig4", "anahtarses": "Camera", "anahtar": "key_pickup",
     "anahtartext": "/Keys", "kazandipara": "/Award", "oldupara": "/Award2"}],
   "children": [{"name": "Camera", "components": [{"type": "Camera"}, {"type": "AudioSource"}]}]},
  {"name": "Loading"}, {"name": "Fig1"}, {"name": "Fig2"}, {"name": "Fig3"}, {"name": "Fig4"},
  {"name": "Keys", "components": [{"type": "Text"}]},
  {"name": "Award", "components": [{"type": "Text"}]},
  {"name": "Award2", "components": [{"type": "Text"}]},
  {"name": "Finish"}, {"name": "Rate"}, {"name": "Find"}, {"name": "Find3"},
  {"name": "Loading3"},
  {"name": "Door", "position": [0, 0, 5], "collider": {"type": "box", "size": [1, 2, 0.2]},
   "components": [{"type": "AudioSource"}, {"type": "bitirme", "levo": "door_open",
     "bitirmeui": "/Finish", "rateui": "/Rate", "find": "/Find"}]},
  {"name": "Door3", "position": [5, 0, 5], "collider": {"type": "box", "size": [1, 2, 0.2]},
   "components": [{"type": "AudioSource"}, {"type": "ma2bitirme3", "loading": "/Loading3",
     "levo": "door_open", "bitirmeui": "/Finish", "find": "/Find3", "rateui": "/Rate",
     "kazandipara": "/Award", "oldupara": "/Award2"}]}]})";

// Runs the scene text above in the real game app, with no content files. Tests reach components by
// path and registered type name, so the case tables can hold plain strings.
class CaveLevels : public test_support::FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        app_ = karanlik::MakeGameApp();
        // Every scene name gets the same text, only the name differs. That lets the load of "menu"
        // succeed, and the tests can see it by asking the scene for its name.
        app_->SetSceneSource([](const std::string& name, std::string& error) {
            SceneLoader loader(".");
            auto s = loader.LoadText(kScene, "caves.json", name);
            // Passes on the loader's first problem, so a mistake in the text above is reported
            // with its line.
            if (!loader.problems().empty()) error = loader.problems()[0].Line();
            return s;
        });
        ASSERT_TRUE(app_->LoadNow("magara"));
        Run(kOneFrame);
        // Drops the sounds recorded while the level started, so later counts hold only what the
        // test caused.
        Audio::recorder()->Clear();
    }
    void Run(double seconds) {
        // Rounds to the nearest frame, so a quotient just under a whole number does not lose one:
        // 0.15 s is 9 frames, and kOneFrame is exactly 1.
        for (int i = 0; i < static_cast<int>(seconds / kOneFrame + 0.5); ++i)
            app_->Frame(kOneFrame);
    }
    Component& Of(const char* path, const char* type) {
        return *app_->scene()->Find(path)->GetComponent(type);
    }
    // Calls a handler by name through the registry. The path, type and handler must all exist, as
    // the lookups are used directly.
    void Call(const char* path, const char* type, const char* handler) {
        Component& c = Of(path, type);
        Registry::Get().Of(c)->FindHandler(handler)->call(&c, 0);
    }
    bool Shown(const char* path) { return app_->scene()->Find(path)->activeInHierarchy(); }
    void Tap(const char* path) { app_->scene()->SendTap(*app_->scene()->Find(path)); }

    std::unique_ptr<App> app_;
};

// One way to end a level: the entry that comes first and pays, and another that must then have no
// effect on the coins.
struct EndCase {
    const char* what;
    const char* path;
    const char* type;
    const char* first;   // the entry that pays
    const char* second;  // any later one, finish or death: pays nothing
    float award;
    const char* overlay;  // shown by the paying sequence, or "" for none
};

class OneLevelEnd : public CaveLevels, public ::testing::WithParamInterface<EndCase> {};

TEST_P(OneLevelEnd, PaysOnceAndLoadsTheMenuAfterOneAndAHalfSeconds) {
    const EndCase& c = GetParam();
    Call(c.path, c.type, c.first);
    // Checked before any frame runs: the award is added and saved within the call, not at the end
    // of the wait.
    EXPECT_EQ(game::coinSistem::coin, c.award);
    EXPECT_EQ(Prefs::GetFloat("skorcoin"), c.award);
    if (*c.overlay) {
        EXPECT_TRUE(Shown(c.overlay));
    } else {
        // The case without an overlay is the second cave's finish, so this checks that the overlay
        // its deaths use stays hidden.
        EXPECT_FALSE(Shown("/Loading3"));
    }
    // The same entry again, then the other one, both at once after the payment. The call after 1 s
    // repeats the try in the middle of the wait.
    Call(c.path, c.type, c.first);
    Call(c.path, c.type, c.second);
    Run(1.0);
    Call(c.path, c.type, c.second);
    EXPECT_EQ(Prefs::GetFloat("skorcoin"), c.award);
    // 84 frames since the first call, 1.4 s, and the next nine make it 1.55 s. The late call at 1
    // s must therefore not restart the wait, which would move the load to 2.5 s.
    Run(0.4);
    EXPECT_EQ(app_->scene()->name(), "magara");
    Run(0.15);
    EXPECT_EQ(app_->scene()->name(), "menu");
    EXPECT_EQ(Prefs::GetFloat("skorcoin"), c.award);
}

// The pairs mix finish and death, so the award depends on the first entry alone. The ad entries
// pay the same as the plain ones: 200 for a finish, 100 for a death.
INSTANTIATE_TEST_SUITE_P(
    Caves, OneLevelEnd,
    ::testing::Values(
        EndCase{"magara finish", "/Player", "keyler2", "BitirmeOyunTik", "OlmeTik", 200,
                "/Loading"},
        EndCase{"magara death", "/Player", "keyler2", "OlmeTik", "BitirmeZaman", 100, "/Loading"},
        EndCase{"magara ad finish", "/Player", "keyler2", "BitirmeZaman", "BitirmeZaman2", 200,
                "/Loading"},
        EndCase{"magara2 finish", "/Door3", "ma2bitirme3", "BitirmeOyunTik", "olmetik", 200, ""},
        EndCase{"magara2 death", "/Door3", "ma2bitirme3", "olmetik", "BitirmeZaman", 100,
                "/Loading3"},
        EndCase{"magara2 ad death", "/Door3", "ma2bitirme3", "BitirmeOlme", "BitirmeOyunTik", 100,
                "/Loading3"}),
    test_support::CaseName<EndCase>);

// The finish and the hint are separate fields because they are not opposites: with six keys
// neither appears.
struct DoorCase {
    const char* what;
    int keys;
    bool finish, hint;
};

class CaveDoors : public CaveLevels, public ::testing::WithParamInterface<DoorCase> {};

TEST_P(CaveDoors, OpenAtExactlyFiveKeysAndHintBelow) {
    const DoorCase& c = GetParam();
    for (auto [door, type, find] :
         {std::tuple{"/Door", "bitirme", "/Find"}, std::tuple{"/Door3", "ma2bitirme3", "/Find3"}}) {
        SCOPED_TRACE(type);
        // Loaded afresh for each door, since both use the same finish and rate screens and the
        // first door's ending would otherwise still hold for the second.
        ASSERT_TRUE(app_->LoadNow("magara"));
        Run(kOneFrame);
        // Set after the level's first frame, so nothing done at its start can overwrite them. Both
        // counters get the same number, so one case serves either door.
        game::keyler2::anahtarsayilari = c.keys;
        game::ma2key::anahtarsayilari = c.keys;
        Audio::recorder()->Clear();
        Tap(door);
        Run(kOneFrame);
        EXPECT_EQ(Shown("/Finish"), c.finish);
        EXPECT_EQ(Shown("/Rate"), c.finish);  // unanswered: the prompt comes with the screen
        EXPECT_EQ(Audio::recorder()->Count("door_open"), c.finish ? 1 : 0);
        EXPECT_EQ(Shown(find), c.hint);
        // The hint lasts about 3 s: it is still up 175 frames after the tap, 2.92 s, and gone
        // after 187, 3.12 s.
        Run(2.9);
        EXPECT_EQ(Shown(find), c.hint);
        Run(0.2);
        EXPECT_FALSE(Shown(find));
        // Compares two yes or no answers: when the door stays shut, the ending only has to be
        // something other than Finish.
        EXPECT_EQ(game::LevelEnd::Claimed() == game::LevelEnd::Ending::Finish, c.finish);
    }
}

INSTANTIATE_TEST_SUITE_P(Caves, CaveDoors,
                         ::testing::Values(DoorCase{"no key", 0, false, true},
                                           DoorCase{"four keys", 4, false, true},
                                           DoorCase{"five keys", 5, true, false},
                                           DoorCase{"six keys", 6, false, false}),
                         test_support::CaseName<DoorCase>);

TEST_F(CaveLevels, TheFirstCavesDoorOpensAsOftenAsItIsTapped) {
    game::keyler2::anahtarsayilari = 5;
    Tap("/Door");
    Run(kOneFrame);
    // Hidden by hand so that the next check can only pass if the second tap shows it. By then the
    // ending is already Finish, which must not stop the same door from opening again.
    app_->scene()->Find("/Finish")->SetActive(false);
    Tap("/Door");
    Run(kOneFrame);
    EXPECT_TRUE(Shown("/Finish"));
    EXPECT_EQ(Audio::recorder()->Count("door_open"), 2);
}

TEST_F(CaveLevels, ACaughtPlayersDoorsDoNothing) {
    // Without the claim below, five keys would open the first door and three would bring up the
    // second one's hint, so the silence of both comes from the death.
    game::keyler2::anahtarsayilari = 5;
    game::ma2key::anahtarsayilari = 3;
    ASSERT_TRUE(
        game::LevelEnd::Claim(game::LevelEnd::Ending::Death, *app_->scene()->Find("/Loading")));
    Tap("/Door");
    Tap("/Door3");
    Run(kOneFrame);
    EXPECT_FALSE(Shown("/Finish"));
    EXPECT_FALSE(Shown("/Find"));
    EXPECT_FALSE(Shown("/Find3"));
    EXPECT_EQ(Audio::recorder()->Count("door_open"), 0);
}

TEST_F(CaveLevels, TheFirstEndingShownWinsUntilTheSceneGoes) {
    using game::LevelEnd;
    // Belongs to the scene loaded by SetUp, so it must not be used after the reload below. The
    // last claim looks the door up again for that reason.
    Object& by = *app_->scene()->Find("/Door");
    EXPECT_EQ(LevelEnd::Claimed(), LevelEnd::Ending::None);
    EXPECT_TRUE(LevelEnd::Claim(LevelEnd::Ending::Finish, by));
    // Claiming the ending that already holds succeeds again; only a different one is refused, and
    // the refusal leaves the first in place.
    EXPECT_TRUE(LevelEnd::Claim(LevelEnd::Ending::Finish, by));
    EXPECT_FALSE(LevelEnd::Claim(LevelEnd::Ending::Death, by));
    EXPECT_EQ(LevelEnd::Claimed(), LevelEnd::Ending::Finish);
    // A new level run starts with no ending.
    ASSERT_TRUE(app_->LoadNow("magara"));
    EXPECT_EQ(LevelEnd::Claimed(), LevelEnd::Ending::None);
    EXPECT_TRUE(LevelEnd::Claim(LevelEnd::Ending::Death, *app_->scene()->Find("/Door")));
}

}  // namespace
