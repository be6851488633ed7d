#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/platform/prefs.h"
#include "game/game.h"
#include "game/interactables/RandomYerler.h"
#include "game/interactables/RandomYerlerToplama.h"

using namespace eng;
using namespace game;

namespace {

struct Draw {
    int drawn;
    std::vector<bool> shown;
};

// Loads a level holding `T`, its sets made by `setup` (all shown), and reads the drawn number
// and which sets are shown after the first frame.
template <typename T, typename Setup, typename Read>
Draw LoadAndDraw(uint64_t seed, Setup setup, Read read) {
    App::Restart();
    game::RegisterComponents();
    Prefs::OpenInMemory();
    Random::Seed(seed);
    App app;
    app.RegisterScene("level", [&](Scene& s) {
        Object& holder = s.CreateObject("Sets");
        setup(holder, holder.AddComponent<T>());
    });
    app.LoadNow("level");
    app.Frame(1.0 / 60.0);
    return read(*app.scene()->template FindComponent<T>());
}

// Over `seeds` draws, the drawn set alone is shown and every one of `count` sets comes up.
template <typename Load>
void ExpectTheDrawnSetAlone(size_t count, uint64_t seeds, Load load) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(seed);
        const Draw d = load(seed);
        ASSERT_GE(d.drawn, 1);
        ASSERT_LE(d.drawn, static_cast<int>(count));
        ASSERT_EQ(d.shown.size(), count);
        for (size_t i = 0; i < count; ++i)
            EXPECT_EQ(d.shown[i], static_cast<int>(i) + 1 == d.drawn) << i;
        seen.insert(d.drawn);
    }
    EXPECT_EQ(seen.size(), count);
}

TEST(RandomSets, RandomYerlerShowsTheDrawnOneOfTwo) {
    ExpectTheDrawnSetAlone(2, 20, [](uint64_t seed) {
        return LoadAndDraw<RandomYerler>(
            seed,
            [](Object& o, RandomYerler& r) {
                r.random1.Reset(&o.AddChild("1"));
                r.random2.Reset(&o.AddChild("2"));
            },
            [](RandomYerler& r) {
                return Draw{r.sayi, {r.random1->activeSelf(), r.random2->activeSelf()}};
            });
    });
}

TEST(RandomSets, RandomYerlerToplamaShowsTheDrawnOneOfThree) {
    ExpectTheDrawnSetAlone(3, 30, [](uint64_t seed) {
        return LoadAndDraw<RandomYerlerToplama>(
            seed,
            [](Object& o, RandomYerlerToplama& r) {
                r.Yerler1.Reset(&o.AddChild("1"));
                r.Yerler2.Reset(&o.AddChild("2"));
                r.Yerler3.Reset(&o.AddChild("3"));
            },
            [](RandomYerlerToplama& r) {
                return Draw{
                    r.rastgeleyerler,
                    {r.Yerler1->activeSelf(), r.Yerler2->activeSelf(), r.Yerler3->activeSelf()}};
            });
    });
}

}  // namespace
