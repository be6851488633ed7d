/*
 * Checks that each level's sound bank gives its effect and music sources the saved volumes, and
 * that cursed sounds overlap. One table describes the banks by class name and field names, and the
 * parameterised tests build a level from a row: a child object per source, then the bank's fields
 * pointed at them by name. The volumes are saved before the level loads and read back from the
 * sources after one frame. Components are made through the Registry, so they must be registered
 * before it is asked for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"
#include "game/audio/SahneSesler.h"
#include "game/game.h"
#include "tests/fresh_start.h"

using namespace eng;
using namespace game;

namespace {

// The entries in `effects` and `music` serve both as object names and, for a bank without a list
// field, as the names of its fields.
struct Bank {
    const char* what;
    std::string type;
    std::vector<std::string> effects;
    std::vector<std::string> music;
    /// The bank's list field of effect sources, if it has one.
    std::string effectList;
};

// Counts from 1 up to and including `n`: Numbered("kapi", 3) gives kapi1, kapi2 and kapi3.
std::vector<std::string> Numbered(const std::string& prefix, int n) {
    std::vector<std::string> out;
    for (int i = 1; i <= n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}
std::vector<std::string> Join(std::vector<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

const std::vector<Bank> kBanks = {
    {"maze",
     "labirentsesler",
     Join({{"anahtartoplamases", "yurumeses", "jumpscareses", "flashlight", "kargasesleri"},
           Numbered("yaratik", 5),
           {"exitkapi"}}),
     {"Arkaplansesi", "Arkaplansesi2"},
     ""},
    {"first cave",
     "magarasesler",
     Join({Numbered("kapi", 10),
           {"bitirmekapi", "sesobj", "sesobj2"},
           Numbered("slender", 5),
           {"anahtarses", "yurumeses"}}),
     {"Arkaplansesi"},
     ""},
    {"second cave",
     "magara2sesler",
     Join({Numbered("slender", 5),
           Numbered("kapi", 8),
           {"sesobj", "sesobj2", "exittiklama", "anahtarsesler", "yurumeses"}}),
     {"arkaplan"},
     ""},
    {"garden",
     "seslerh3",
     Join({Numbered("kapi", 9), {"yurumeses", "slender"}, Numbered("tuzak", 3)}),
     {"Arkaplansesi"},
     ""},
    {"any level", "newSeslerScript", {"a", "b", "c", "d"}, {"arkaplan"}, "sesler"},
};

class SoundBankTest : public ::testing::TestWithParam<Bank> {
protected:
    // A level whose bank lists one source per slot (placed at volume 0.5), started with the
    // given saved volumes; a source no bank lists stands beside them.
    void Start(float sound, float music) {
        // The fresh start opens an empty store, so it has to come before the volumes are saved,
        // and both before the level loads.
        test_support::FreshGameStart();
        Prefs::SetFloat("soundkayit", sound);
        Prefs::SetFloat("musickayit", music);
        const Bank& bank = GetParam();
        // The builder refers to locals of this call, so it may run only in the LoadNow below. A
        // second Start registers its own builder before loading again.
        app_.RegisterScene("level", [&](Scene& s) {
            Object& holder = s.CreateObject("Sounds");
            Component* c = Registry::Get().Create(bank.type, holder);
            const ClassInfo* info = Registry::Get().Find(bank.type);
            auto add = [&](const std::string& name) {
                Object& o = holder.AddChild(name);
                // 0.5 is none of the volumes the tests save, so a source the bank missed keeps it
                // and is noticed.
                o.AddComponent<AudioSource>().volume = 0.5f;
            };
            // The objects are made first, because the fields set below refer to them by name.
            for (const auto& n : bank.effects) add(n);
            for (const auto& n : bank.music) add(n);
            add("unlisted");
            // A bank with a list field takes its effects as one array; the others have a field for
            // each effect.
            if (!bank.effectList.empty()) {
                json list = json::array();
                for (const auto& n : bank.effects) list.push_back(n);
                ASSERT_EQ(SetFieldNow(*c, *info->FindField(bank.effectList), list), "");
            } else {
                for (const auto& n : bank.effects)
                    ASSERT_EQ(SetFieldNow(*c, *info->FindField(n), n), "") << n;
            }
            for (const auto& n : bank.music)
                ASSERT_EQ(SetFieldNow(*c, *info->FindField(n), n), "") << n;
        });
        ASSERT_TRUE(app_.LoadNow("level"));
        app_.Frame(1.0 / 60.0);
    }
    float VolumeOf(const std::string& name) {
        return app_.scene()->Find("/Sounds/" + name)->GetComponent<AudioSource>()->volume;
    }
    App app_;
};

TEST_P(SoundBankTest, EveryListedSourceTakesItsKindsVolumeOnTheFirstFrame) {
    Start(0.3f, 0.8f);
    for (const auto& n : GetParam().effects) EXPECT_FLOAT_EQ(VolumeOf(n), 0.3f) << n;
    for (const auto& n : GetParam().music) EXPECT_FLOAT_EQ(VolumeOf(n), 0.8f) << n;
    EXPECT_FLOAT_EQ(VolumeOf("unlisted"), 0.5f);
}

TEST_P(SoundBankTest, ASliderAtZeroSilencesItsKindOnly) {
    Start(0.0f, 0.6f);
    for (const auto& n : GetParam().effects) EXPECT_FLOAT_EQ(VolumeOf(n), 0.0f) << n;
    for (const auto& n : GetParam().music) EXPECT_FLOAT_EQ(VolumeOf(n), 0.6f) << n;
    // The second Start begins again from an empty store, so nothing of the first pair of volumes
    // carries over.
    Start(0.7f, 0.0f);
    for (const auto& n : GetParam().effects) EXPECT_FLOAT_EQ(VolumeOf(n), 0.7f) << n;
    for (const auto& n : GetParam().music) EXPECT_FLOAT_EQ(VolumeOf(n), 0.0f) << n;
}

// The bank's fields are its sources, and each one must be filled.
TEST_P(SoundBankTest, DeclaresEachSourceAsARequiredField) {
    // Needed here because this test does not call Start, which otherwise registers the components.
    game::RegisterComponents();
    const ClassInfo* info = Registry::Get().Find(GetParam().type);
    ASSERT_NE(info, nullptr);
    std::vector<std::string> names;
    for (const auto& f : info->fields) {
        names.push_back(f.name);
        EXPECT_TRUE(f.required) << f.name;
    }
    std::vector<std::string> listed;
    // A list field stands for all its effects: the last bank is expected to declare just
    // `arkaplan` and `sesler`, not a to d.
    for (const auto& n : GetParam().effectList.empty()
                             ? GetParam().effects
                             : std::vector<std::string>{GetParam().effectList})
        listed.push_back(n);
    for (const auto& n : GetParam().music) listed.push_back(n);
    // Sorted because the order of declaration does not matter; comparing whole lists then catches
    // a field that is missing, extra or doubled.
    std::sort(names.begin(), names.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(names, listed);
}

// Named by type, since a test name may hold only letters, digits and underscores and `what` has
// spaces in it.
INSTANTIATE_TEST_SUITE_P(Banks, SoundBankTest, ::testing::ValuesIn(kBanks),
                         [](const auto& info) { return info.param.type; });

// Two cursed sounds in a row both sound in full, one over the other.
TEST(SahneSeslerTest, CursedSoundOneTwiceOverlaps) {
    test_support::FreshGameStart();
    App app;
    app.RegisterScene("level", [&](Scene& s) {
        Object& o = s.CreateObject("Sounds");
        o.AddComponent<AudioSource>();
        Component* c = Registry::Get().Create("SahneSesler", o);
        const ClassInfo* info = Registry::Get().Find("SahneSesler");
        // The source to play on is given as an object's path, the sound below as a clip name.
        ASSERT_EQ(SetFieldNow(*c, *info->FindField("AnaSes"), "/Sounds"), "");
        ASSERT_EQ(SetFieldNow(*c, *info->FindField("Oda1LanetSes"), "cursed_room1"), "");
    });
    ASSERT_TRUE(app.LoadNow("level"));
    app.Frame(1.0 / 60.0);
    ASSERT_TRUE(SahneSesler::instance);
    SahneSesler::instance->Oda1Ses();
    // A frame passes between the two calls so that their start times differ, which the last check
    // needs.
    app.Frame(1.0 / 60.0);
    SahneSesler::instance->Oda1Ses();
    app.Frame(1.0 / 60.0);
    auto* source = app.scene()->Find("/Sounds")->GetComponent<AudioSource>();
    const auto playing = source->activeOneShots();
    // Two entries mean the second call neither replaced nor cut off the first.
    ASSERT_EQ(playing.size(), 2u);
    EXPECT_EQ(playing[0].clip, "cursed_room1");
    EXPECT_EQ(playing[1].clip, "cursed_room1");
    EXPECT_LT(playing[0].startedAt, playing[1].startedAt);
}

}  // namespace
