#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/random.h"
#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"
#include "game/game.h"
#include "game/interactables/RandomYerler.h"
#include "tests/fresh_start.h"

using namespace eng;
using namespace game;

namespace {

struct Draw {
    int drawn;
    std::vector<bool> shown;
};

// Loads a level holding the component registered as `type`, with one shown child per set
// bound to `setFields`, and reads the drawn number (`drawnField`) and which sets are shown
// after the first frame.
Draw LoadAndDraw(uint64_t seed, const std::string& type, const std::string& drawnField,
                 const std::vector<std::string>& setFields) {
    test_support::FreshGameStart();
    Random::Seed(seed);
    App app;
    app.RegisterScene("level", [&](Scene& s) {
        Object& holder = s.CreateObject("Sets");
        Component* c = Registry::Get().Create(type, holder);
        const ClassInfo* info = Registry::Get().Find(type);
        for (const auto& name : setFields) {
            holder.AddChild(name);
            ASSERT_EQ(SetFieldNow(*c, *info->FindField(name), name), "") << name;
        }
    });
    app.LoadNow("level");
    app.Frame(1.0 / 60.0);
    Object& holder = *app.scene()->Find("/Sets");
    Component& c = *holder.GetComponent(type);
    const ClassInfo* info = Registry::Get().Find(type);
    Draw d{info->FindField(drawnField)->get(c).get<int>(), {}};
    for (const auto& name : setFields) d.shown.push_back(holder.Child(name)->activeSelf());
    return d;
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
        return LoadAndDraw(seed, "RandomYerler", "sayi", {"random1", "random2"});
    });
}

TEST(RandomSets, RandomYerlerToplamaShowsTheDrawnOneOfThree) {
    ExpectTheDrawnSetAlone(3, 30, [](uint64_t seed) {
        return LoadAndDraw(seed, "RandomYerlerToplama", "rastgeleyerler",
                           {"Yerler1", "Yerler2", "Yerler3"});
    });
}

}  // namespace
