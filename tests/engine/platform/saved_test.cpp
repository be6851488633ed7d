/*
 * Exercises keys declared with ENG_SAVE_KEY, from the static a key gives its holder to the facts
 * it can report. The first test takes a probe holder through loading, saving and reading back,
 * checking the preference store directly in between; its statics belong to the process, so its
 * steps depend on their order. The second builds key facts by hand and tries values against their
 * type, range and default, then checks how range and default are worded. The fixture zeroes the
 * counter that the probe's hand-on routine raises.
 */
#include "engine/platform/saved.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/platform/prefs.h"
#include "tests/fresh_start.h"

namespace {

int probeHandedOn = 0;
void ProbeHandOn() { ++probeHandedOn; }

// A holder of its own: a default that is not the store's 0, a first value that is not the
// default, a range that leaves the default out, and a key whose routines hand the value on.
struct SaveProbe {
    // With 3 as first value and 1.5 as fallback, what the static holds shows where it came from: 3
    // before a load, 1.5 after a load that found no float under the key.
    ENG_SAVE_KEY(float, hiz, Yuklehiz, Kaydethiz,
                 {.key = "probe_hiz",
                  .fallback = 1.5f,
                  .initial = 3,
                  .min = 0.25,
                  .max = 4,
                  .meaning = "A speed."});
    // The hook runs on a load and on a save alike: the first test counts 1 after LoadAll and 2
    // after Kaydetsayi.
    ENG_SAVE_KEY(int32_t, sayi, Yuklesayi, Kaydetsayi,
                 {.key = "probe_sayi", .min = 0, .max = 9, .then = &ProbeHandOn});
    ENG_SAVE_KEY(std::string, ad, Yuklead, Kaydetad, {.key = "probe_ad", .fallback = "adsiz"});
    using Saves = eng::SaveKeyList<hizKey, sayiKey, adKey>;
};

class SavedKeys : public test_support::FreshEngine {
protected:
    void SetUp() override {
        FreshEngine::SetUp();
        probeHandedOn = 0;
    }
    void TearDown() override { eng::Prefs::OpenInMemory(); }
};

TEST_F(SavedKeys, OneDeclarationGivesTheStaticItsRoutinesAndItsFacts) {
    EXPECT_EQ(SaveProbe::hiz, 3.0f);  // the first value, before any load
    EXPECT_EQ(SaveProbe::ad, "");     // the first value is its own, not the default

    // Missing keys, and a key of another type, read as the declared default.
    eng::Prefs::SetString("probe_hiz", "hizli");
    SaveProbe::Saves::LoadAll();
    EXPECT_EQ(SaveProbe::hiz, 1.5f);
    EXPECT_EQ(SaveProbe::sayi, 0);
    EXPECT_EQ(SaveProbe::ad, "adsiz");
    // One call, because of the three keys just loaded sayi alone declares a hook.
    EXPECT_EQ(probeHandedOn, 1);

    SaveProbe::hiz = 2;
    SaveProbe::sayi = 7;
    SaveProbe::ad = "gece";
    SaveProbe::Kaydethiz();
    SaveProbe::Kaydetsayi();
    SaveProbe::Kaydetad();
    EXPECT_EQ(eng::Prefs::GetFloat("probe_hiz"), 2.0f);
    EXPECT_EQ(eng::Prefs::GetInt("probe_sayi"), 7);
    EXPECT_EQ(eng::Prefs::GetString("probe_ad"), "gece");
    EXPECT_EQ(probeHandedOn, 2);
    // Blanks the statics, so that the values checked below must have come from the store and not
    // from the assignments above.
    SaveProbe::hiz = SaveProbe::sayi = 0;
    SaveProbe::ad.clear();
    SaveProbe::Yuklehiz();
    SaveProbe::Yuklesayi();
    SaveProbe::Yuklead();
    EXPECT_EQ(SaveProbe::ad, "gece");
    EXPECT_EQ(SaveProbe::hiz, 2.0f);
    EXPECT_EQ(SaveProbe::sayi, 7);

    // 99 is cut to the maximum 4, 0 is raised to the minimum 0.25, and 1 lies inside the range and
    // stays.
    EXPECT_EQ(SaveProbe::hizKey::Clamp(99), 4.0f);
    EXPECT_EQ(SaveProbe::hizKey::Clamp(0), 0.25f);
    EXPECT_EQ(SaveProbe::hizKey::Clamp(1), 1.0f);

    // The names of the holder, the static and the routines are passed in here; the mirror is the
    // first two joined by a dot, so Probe and hiz give Probe.hiz.
    const eng::SaveKeyInfo i =
        SaveProbe::hizKey::facts().Info("Probe", "hiz", "Yuklehiz", "Kaydethiz");
    EXPECT_EQ(i.key, "probe_hiz");
    EXPECT_EQ(i.type, eng::PrefType::Float);
    EXPECT_EQ(i.holder, "Probe");
    EXPECT_EQ(i.mirror, "Probe.hiz");
    EXPECT_EQ(i.load, "Yuklehiz");
    EXPECT_EQ(i.save, "Kaydethiz");
    EXPECT_EQ(i.meaning, "A speed.");
    EXPECT_EQ(i.DefaultText(), "1.5");
    EXPECT_EQ(SaveProbe::adKey::facts().Info("Probe", "ad").DefaultText(), "\"adsiz\"");
}

TEST_F(SavedKeys, WhatAKeyAllowsAndHowItIsSaid) {
    auto info = [](eng::PrefType type, double min, double max, bool whole,
                   eng::PrefValue fallback) {
        eng::SaveKeyInfo i;
        i.type = type;
        i.min = min;
        i.max = max;
        i.whole = whole;
        i.fallback = std::move(fallback);
        return i;
    };
    const double inf = INFINITY;
    const auto sensitivity = info(eng::PrefType::Float, 0.25, 4, false, 0.0f);
    const auto coins = info(eng::PrefType::Float, 0, inf, true, 0.0f);
    const auto flag = info(eng::PrefType::Int, 0, 1, false, int32_t{0});
    // An infinite bound means no limit on that side, which RangeText words as "59 or less".
    const auto cooldown = info(eng::PrefType::Float, -inf, 59, false, 0.0f);
    const auto free = info(eng::PrefType::Float, -inf, inf, false, 0.0f);
    const auto text = info(eng::PrefType::String, -inf, inf, false, std::string());
    // 0.1f is about 0.1000000015, a little above the double 0.1, so comparing the two as doubles
    // would refuse the bound itself.
    const auto tenth = info(eng::PrefType::Float, 0, 0.1, false, 0.0f);
    struct Case {
        const eng::SaveKeyInfo* key;
        eng::PrefValue value;
        bool allowed;
    };
    for (const Case& c : {
             Case{&sensitivity, 2.0f, true},
             Case{&sensitivity, 4.0f, true},
             Case{&sensitivity, 0.25f, true},
             Case{&sensitivity, 0.0f, true},  // the default, outside the range
             Case{&sensitivity, 99.0f, false},
             Case{&sensitivity, 0.1f, false},
             Case{&sensitivity, int32_t{2}, false},  // another type
             Case{&coins, 1250.0f, true},
             Case{&coins, 2.5f, false},
             Case{&coins, -1.0f, false},
             Case{&coins, int32_t{5}, false},
             Case{&flag, int32_t{1}, true},
             Case{&flag, int32_t{2}, false},
             Case{&flag, 1.0f, false},
             Case{&cooldown, -0.01f, true},
             Case{&cooldown, 60.0f, false},
             Case{&free, -1e30f, true},
             Case{&text, std::string("12/23/2026 9:35:58 PM"), true},
             Case{&text, int32_t{3}, false},
             Case{&tenth, 0.1f, true},  // the bound as the float the store holds
             Case{&tenth, 0.11f, false},
         }) {
        SCOPED_TRACE(c.key->RangeText() + " given index " + std::to_string(c.value.index()));
        EXPECT_EQ(c.key->Allows(c.value), c.allowed);
    }
    EXPECT_EQ(sensitivity.RangeText(), "0.25 to 4, or 0");
    EXPECT_EQ(coins.RangeText(), "0 or more, whole numbers");
    EXPECT_EQ(flag.RangeText(), "0 to 1");
    EXPECT_EQ(cooldown.RangeText(), "59 or less");
    EXPECT_EQ(free.RangeText(), "any value");
    EXPECT_EQ(text.RangeText(), "any text");
    EXPECT_EQ(flag.DefaultText(), "0");
    // The quotes make an empty default visible.
    EXPECT_EQ(text.DefaultText(), "\"\"");
}

}  // namespace
