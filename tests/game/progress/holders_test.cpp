/*
 * Checks that the game's progress, settings and timers load from the preferences into static
 * fields, act from there, and go back under the right keys. Most tests plant saved values, load a
 * scene holding the components under test, run frames of 1/60 s, then compare the statics, the
 * preferences and the engine's quality or music level. The statics and the preference store are
 * global and outlive a scene, so tests that go through several cases restart the app or reset the
 * store in between. The last two tests go through the reflection registry by class name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/app.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/platform/quality.h"
#include "engine/scene/reflect.h"
#include "engine/ui/slider.h"
#include "game/game.h"
#include "game/menu/Dailyreward.h"
#include "game/menu/diller.h"
#include "game/menu/extrarewards.h"
#include "game/menu/menu.h"
#include "game/menu/soundset.h"
#include "game/progress/coinSistem.h"
#include "game/progress/haritaalma.h"
#include "game/progress/kalte.h"
#include "game/progress/kayitsounds.h"
#include "game/progress/oylama.h"
#include "game/progress/slendermankayt.h"
#include "game/progress/surehesap.h"
#include "tests/fresh_start.h"

namespace {

using namespace game;

constexpr double kFrame = 1.0 / 60.0;

/// A fresh app whose scene "sahne" carries the named components on one object.
class Holders : public test_support::FreshGame {
protected:
    // The base set-up comes first; the configured quality of 2 is then what the fresh-install test
    // expects to find at its end.
    void SetUp() override {
        FreshGame::SetUp();
        eng::Quality::SetConfigured(2);
    }
    // Runs even after a failed ASSERT, so a test that stopped halfway does not leave its
    // file-backed store open for the next one.
    void TearDown() override { eng::Prefs::OpenInMemory(); }

    // The names are copied into a vector that the builder owns, because the registered builder can
    // outlive the initializer list's array. A failed ASSERT in here leaves the helper or the
    // builder, not the calling test, which runs on.
    void Scene(std::initializer_list<const char*> components) {
        std::vector<std::string> names(components.begin(), components.end());
        app_.RegisterScene("sahne", [names](eng::Scene& s) {
            auto& o = s.CreateObject("holders");
            for (auto& n : names) ASSERT_NE(eng::Registry::Get().Create(n, o), nullptr) << n;
        });
        ASSERT_TRUE(app_.LoadNow("sahne"));
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app_.Frame(kFrame);
    }

    eng::App app_;
};

TEST_F(Holders, AFreshInstallAfterTheMenuStartedOnce) {
    Scene({"kayitsounds", "coinSistem", "haritaalma", "slendermankayt", "kalte", "oylama",
           "surehesap"});
    Frames(1);
    // These four classes are not in the scene, so their static loaders are called directly.
    menu::Yukledilsecme();
    diller::YukleDil();
    Dailyreward::Yuklewhichgift();
    extrarewards::Yuklefacebook();

    struct Key {
        const char* key;
        float value;
    };
    // Besides the zeros, a first start leaves "ilk" at 5 and "ilkgiris" at 1, the same marks the
    // next test plants to stand for an earlier run.
    for (const Key& k :
         {Key{"skorcoin", 0}, Key{"ilk", 5}, Key{"soundkayit", 1}, Key{"musickayit", 1},
          Key{"ilkgiris", 1}, Key{"h1", 0}, Key{"h2", 0}, Key{"h3", 0}, Key{"h4", 0},
          Key{"slenderman2satinalim", 0}, Key{"slenderman_secili", 0}, Key{"whichgift", 0},
          Key{"facebook", 0}, Key{"rate", 0}, Key{"saniyess", 0}}) {
        SCOPED_TRACE(k.key);
        EXPECT_EQ(eng::Prefs::GetFloat(k.key), k.value);
    }
    EXPECT_NE(eng::Prefs::Store().Find("skorcoin"), nullptr);  // written, not just missing
    // Zero is outside the choices 1 to 5, so kalte has no level to set.
    EXPECT_EQ(eng::Prefs::GetInt("puanımkalt"), 0);
    EXPECT_EQ(eng::Quality::Level(), 2);  // the configured level, untouched
    EXPECT_EQ(coinSistem::coin, 0);
    EXPECT_EQ(kayitsounds::sound, 1);
    EXPECT_EQ(kayitsounds::music, 1);
    for (int map = 1; map <= 4; ++map) EXPECT_FALSE(haritaalma::acik(map));
    EXPECT_TRUE(slendermankayt::sahip(1));
    for (int c = 2; c <= 5; ++c) EXPECT_FALSE(slendermankayt::sahip(c));
    EXPECT_EQ(diller::hangidil, 0);  // English
    EXPECT_LT(menu::ilkgiris, 6);    // the language panel shows
    EXPECT_LE(oylama::rateprefs, 5);
    EXPECT_EQ(Dailyreward::whichgift, 0);
    EXPECT_LT(extrarewards::facebookreward, 10);
}

TEST_F(Holders, ASecondRunKeepsTheWalletAndTheVolumes) {
    // With the marks of an earlier run in place, the start must not put back its defaults: 750
    // coins stay 750 instead of 0, and a saved music volume of 0 counts as a choice, not as a
    // missing value.
    eng::Prefs::SetFloat("ilk", 5);
    eng::Prefs::SetFloat("skorcoin", 750);
    eng::Prefs::SetFloat("ilkgiris", 1);
    eng::Prefs::SetFloat("soundkayit", 0.25f);
    eng::Prefs::SetFloat("musickayit", 0);
    Scene({"kayitsounds", "coinSistem"});
    Frames(1);
    EXPECT_EQ(coinSistem::coin, 750);
    EXPECT_EQ(kayitsounds::sound, 0.25f);
    EXPECT_EQ(kayitsounds::music, 0);
    EXPECT_EQ(eng::Prefs::GetFloat("skorcoin"), 750);
}

// A scene's own music is played by the engine, which only knows the volume we hand it.
TEST_F(Holders, TheEngineMusicVolumeFollowsTheSavedAndTheChosenMusicVolume) {
    // Marks an earlier run, so the default music volume of 1 does not replace the 0.4 saved below.
    eng::Prefs::SetFloat("ilkgiris", 1);
    eng::Prefs::SetFloat("musickayit", 0.4f);
    // Built by hand instead of through Scene(), because soundset needs its two slider fields
    // pointed at real sliders.
    app_.RegisterScene("ayarlar", [](eng::Scene& s) {
        auto& o = s.CreateObject("holders");
        o.AddComponent<kayitsounds>();
        auto& set = o.AddComponent<soundset>();
        set.slide = s.CreateObject("slide").AddComponent<eng::Slider>();
        set.slide2 = s.CreateObject("slide2").AddComponent<eng::Slider>();
    });
    ASSERT_TRUE(app_.LoadNow("ayarlar"));
    EXPECT_FLOAT_EQ(eng::Audio::MusicVolume(), 0.4f) << "the saved volume, before any start";
    Frames(1);
    auto& set = *app_.scene()->FindComponent<soundset>();
    // Ends on 0.75, so the 0.1 given to the other slider below would show if it reached the music.
    for (float v : {0.0f, 0.75f}) {
        set.VolumeDegis2(v);
        EXPECT_FLOAT_EQ(eng::Audio::MusicVolume(), v);
    }
    set.VolumeDegis(0.1f);
    EXPECT_FLOAT_EQ(eng::Audio::MusicVolume(), 0.75f) << "the effects slider is not music";
    eng::App::Restart();
    EXPECT_EQ(eng::Audio::MusicVolume(), 1.0f);
}

TEST_F(Holders, TheVolumeDefaultsExistBeforeAnyStart) {
    Scene({"kayitsounds"});  // OnLoad has run; no frame yet
    EXPECT_EQ(kayitsounds::sound, 1);
    EXPECT_EQ(eng::Prefs::GetFloat("musickayit"), 1);
}

TEST_F(Holders, UnlockAndOwnershipTestsOfTheFlags) {
    struct Case {
        float flag;
        bool map;
        bool character;
    };
    // The same flag is read two ways: 0.5 and 4.9 already open map 3 but do not give character 4,
    // which 5 does. Zero and negative flags grant neither.
    for (const Case& c : {Case{0, false, false}, Case{0.5f, true, false}, Case{4.9f, true, false},
                          Case{5, true, true}, Case{-1, false, false}}) {
        SCOPED_TRACE(c.flag);
        eng::Prefs::SetFloat("h3", c.flag);
        eng::Prefs::SetFloat("slenderman4satinalim", c.flag);
        // No scene is needed: the loaders are static and bring this case's flag in from the
        // preferences before the two queries.
        haritaalma::Yukleh3();
        slendermankayt::YukleSlendermanSatinAlim4();
        EXPECT_EQ(haritaalma::acik(3), c.map);
        EXPECT_EQ(slendermankayt::sahip(4), c.character);
    }
}

TEST_F(Holders, TheQualityChoiceSetsTheEngineLevel) {
    struct Case {
        int32_t kalt;
        int level;  // -1: left as it was
    };
    // Choices 1 to 4 set the level one lower, so 3 gives level 2, while 5 gives level 0 again.
    // Anything outside 1 to 5 leaves the level alone.
    for (const Case& c : {Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{4, 3}, Case{5, 0}, Case{0, -1},
                          Case{6, -1}, Case{-3, -1}}) {
        SCOPED_TRACE(c.kalt);
        // Clears what the previous case left in the statics; kalte::kalt is back at 1 before the
        // new choice loads.
        eng::App::Restart();
        // Choice 2 expects level 1 and so starts from 2; the other cases start from 1. A kalte
        // that did nothing would therefore fail for choices 1 to 5.
        eng::Quality::Set(c.level == 1 ? 2 : 1);  // something the choice would change
        const int before = eng::Quality::Level();
        eng::Prefs::SetInt("puanımkalt", c.kalt);
        Scene({"kalte"});
        Frames(1);
        EXPECT_EQ(eng::Quality::Level(), c.level < 0 ? before : c.level);
        // The saved choice is not corrected, even out of range: 6 stays 6.
        EXPECT_EQ(eng::Prefs::GetInt("puanımkalt"), c.kalt);
    }
    // The plain-i spelling is another key and changes nothing.
    eng::App::Restart();
    // Removes the dotless key, left at -3 by the last case, so the plain-i key stands alone.
    eng::Prefs::ResetAll();
    eng::Prefs::SetInt("puanimkalt", 5);
    // If the plain-i key were read, its 5 would take the level from 3 to 0.
    eng::Quality::Set(3);
    Scene({"kalte"});
    Frames(1);
    EXPECT_EQ(eng::Quality::Level(), 3);
}

TEST_F(Holders, ACooldownRunsOnlyInASceneAndSurvivesARestart) {
    namespace fs = std::filesystem;
    // mkdtemp overwrites the X's in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "karanlik-holders-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    eng::Prefs::OpenIn(dir);
    eng::Prefs::SetFloat("saniyess", 59);
    eng::Prefs::SetFloat("saniyess2", 10);

    Scene({"surehesap"});
    // 1800 frames of 1/60 s make 30 s, taking the first timer from 59 to about 29; the tolerance
    // absorbs float rounding. The second starts at 10 and runs out after about 600 frames.
    Frames(30 * 60);
    EXPECT_NEAR(surehesap::saniye, 29, 0.05);
    EXPECT_LE(surehesap::saniye2, 0);  // stopped at the first frame at or below 0
    // One frame takes off about 0.0167, so the overshoot stays within 0.02; a timer that kept
    // running would be near -20.
    EXPECT_GT(surehesap::saniye2, -0.02f);
    const float left = surehesap::saniye;
    EXPECT_EQ(eng::Prefs::GetFloat("saniyess"), left);
    EXPECT_EQ(eng::Prefs::GetFloat("dakikass"), 0);

    // Paused: the time scale freezes it.
    eng::Time::scale = 0;
    Frames(60);
    EXPECT_EQ(surehesap::saniye, left);

    // The app closes for as long as it likes and comes back.
    eng::App::Restart();
    // With the static back at 0, the remaining time can only return through the store.
    EXPECT_EQ(surehesap::saniye, 0);
    eng::Prefs::Reopen();
    EXPECT_EQ(eng::Prefs::GetFloat("saniyess"), left);
    Scene({"surehesap"});
    Frames(1);
    // Time spent closed is not counted: the first frame takes one step off the saved value. This
    // also needs the restart to have undone the zero time scale.
    EXPECT_NEAR(surehesap::saniye, left - kFrame, 1e-4);

    // Leaves the file-backed store before its folder is deleted.
    eng::Prefs::OpenInMemory();
    fs::remove_all(dir);
}

TEST_F(Holders, RestartPutsEveryPersistedStaticBack) {
    // Values that differ from the defaults, so a static the restart missed would show.
    coinSistem::coin = 10;
    coinSistem::ilk = 5;
    haritaalma::h1 = haritaalma::h4 = 5;
    slendermankayt::slenderman_secili = 3;
    kalte::kalt = 4;
    kayitsounds::sound = kayitsounds::music = kayitsounds::ilkgiris = 1;
    oylama::rateprefs = 10;
    surehesap::saniye = surehesap::saniye2 = 59;
    menu::ilkgiris = 10;
    diller::hangidil = 6;
    Dailyreward::whichgift = 7;
    extrarewards::facebookreward = extrarewards::discordreward = 10;

    eng::App::Restart();

    int seen = 0;
    for (const char* name :
         {"coinSistem", "haritaalma", "slendermankayt", "kalte", "kayitsounds", "oylama",
          "surehesap", "menu", "diller", "Dailyreward", "extrarewards"}) {
        const eng::ClassInfo* info = eng::Registry::Get().Find(name);
        ASSERT_NE(info, nullptr) << name;
        EXPECT_FALSE(info->statics.empty()) << name;
        for (const auto& s : info->statics) {
            // rfind with position 0 matches only at the start, which makes this a prefix test.
            if (s.typeName.rfind("ref ", 0) == 0) continue;  // live instances, not saved
            SCOPED_TRACE(std::string(name) + "." + s.name);
            // kalte's static starts at 1, the lowest valid choice; the others start at 0.
            EXPECT_EQ(s.get(), (std::string(name) == "kalte" ? 1 : 0));
            ++seen;
        }
    }
    // One term per class in the order of the list above, 27 in total. A static added to or dropped
    // from reflection changes the count, so the loop cannot pass by skipping it.
    EXPECT_EQ(seen, 2 + 4 + 5 + 1 + 3 + 1 + 4 + 1 + 1 + 1 + 4);
}

TEST_F(Holders, EveryRoutineMovesItsOwnKey) {
    struct Case {
        const char* cls;
        const char* load;
        const char* save;
        const char* key;
        const char* field;
        bool isInt;
    };
    // Method names repeat across classes with different keys: Yuklekalt reads "puanımkalt",
    // "soundkayit" or "saniyess". Keys may also differ from their fields: menu's ilkgiris is saved
    // as "ilkgiriss", while kayitsounds uses "ilkgiris".
    for (const Case& c : {
             Case{"coinSistem", "Yuklecoin", "Kaydetcoin", "skorcoin", "coin", false},
             Case{"coinSistem", "Yukleilk", "Kaydetilk", "ilk", "ilk", false},
             Case{"haritaalma", "Yukleh2", "Kaydeth2", "h2", "h2", false},
             Case{"slendermankayt", "YukleSlendermanSatinAlim5", "KaydetSlendermanSatinAlim5",
                  "slenderman5satinalim", "slenderman5satinalim", false},
             Case{"slendermankayt", "YukleSlendermanSecme", "KaydetSlendermanSecme",
                  "slenderman_secili", "slenderman_secili", false},
             Case{"kalte", "Yuklekalt", "Kaydetkalt", "puanımkalt", "kalt", true},
             Case{"kayitsounds", "Yuklekalt", "Kaydetkalt", "soundkayit", "sound", false},
             Case{"kayitsounds", "Yuklekalt2", "Kaydetkalt2", "musickayit", "music", false},
             Case{"kayitsounds", "ilkgirisyukle", "ilkgiriskayit", "ilkgiris", "ilkgiris", false},
             Case{"oylama", "Yuklerate", "Kaydetrate", "rate", "rateprefs", false},
             Case{"surehesap", "Yuklekalt", "Kaydetkalt", "saniyess", "saniye", false},
             Case{"surehesap", "Yuklekalt2", "Kaydetkalt2", "dakikass", "dakika", false},
             Case{"surehesap", "Yuklesaniye2", "Kaydetsaniye2", "saniyess2", "saniye2", false},
             Case{"surehesap", "Yukledakika2", "Kaydetdakika2", "dakikass2", "dakika2", false},
             Case{"menu", "Yukledilsecme", "Kaydetdilsecme", "ilkgiriss", "ilkgiris", true},
             Case{"diller", "YukleDil", "KaydetDil", "hangidil", "hangidil", true},
             Case{"Dailyreward", "Yuklewhichgift", "Kaydetwhichgift", "whichgift", "whichgift",
                  false},
             Case{"extrarewards", "Yuklefacebook", "Kaydetfacebook", "facebook", "facebookreward",
                  false},
             Case{"extrarewards", "Yukleyoutube", "Kaydetyoutube", "youtube", "youtubereward",
                  false},
             Case{"extrarewards", "Yuklegoogleplay", "Kaydetgoogleplay", "googleplay",
                  "googleplayreward", false},
             Case{"extrarewards", "Yuklediscord", "Kaydetdiscord", "discord", "discordreward",
                  false},
         }) {
        SCOPED_TRACE(std::string(c.cls) + "." + c.load);
        // Starts each row with an empty store, which the count of one entry below relies on.
        eng::Prefs::ResetAll();
        const eng::ClassInfo* info = eng::Registry::Get().Find(c.cls);
        ASSERT_NE(info, nullptr);
        const auto* load = info->FindHandler(c.load);
        const auto* save = info->FindHandler(c.save);
        const auto* field = info->FindStatic(c.field);
        ASSERT_TRUE(load && save && field);
        // Both must be static, since they are called below with a null instance.
        EXPECT_TRUE(load->isStatic && save->isStatic);

        // Loading uses 7 or 7.5 and saving 3 or 2.5, so a save that wrote nothing would leave the
        // old number behind and fail. The fractions are exact in a float and would expose a float
        // key handled as an integer.
        c.isInt ? eng::Prefs::SetInt(c.key, 7) : eng::Prefs::SetFloat(c.key, 7.5f);
        load->call(nullptr, 0);
        EXPECT_EQ(field->get(), c.isInt ? eng::json(7) : eng::json(7.5f));

        ASSERT_TRUE(field->set(c.isInt ? eng::json(3) : eng::json(2.5f)));
        save->call(nullptr, 0);
        EXPECT_EQ(eng::Prefs::Entries().size(), 1u);  // one key, and only that one
        if (c.isInt)
            EXPECT_EQ(eng::Prefs::GetInt(c.key), 3);
        else
            EXPECT_EQ(eng::Prefs::GetFloat(c.key), 2.5f);
    }
}

}  // namespace
