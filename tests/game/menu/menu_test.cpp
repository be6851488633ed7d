/*
 * Runs the menu's handlers against a scene made of empty objects: FillReferences reads the
 * reflected fields of menu and LoadingCode and gives each reference something to point at, so a
 * test can see which objects a handler shows or hides. Handlers are called directly or looked up
 * by name as a button does, and the results are read from the objects, the static coin and unlock
 * values, and Prefs. Level loads need frames to pass, while purchases and previews take effect
 * within the call. The last test builds its own small scene for YaratikSecme.
 */
#include "game/menu/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"
#include "game/game.h"
#include "game/menu/LoadingCode.h"
#include "game/menu/YaratikSecme.h"
#include "game/progress/coinSistem.h"
#include "game/progress/haritaalma.h"
#include "game/progress/slendermankayt.h"
#include "tests/fresh_start.h"

using namespace eng;
using namespace game;

namespace {

constexpr double kOneFrame = 1.0 / 60.0;

// Gives every reference field of `c` an object of its own under /UI, named after the field.
void FillReferences(Scene& scene, Component& c, const char* className) {
    const ClassInfo* info = Registry::Get().Find(className);
    ASSERT_NE(info, nullptr);
    Object* ui = scene.Find("/UI");
    if (!ui) ui = &scene.CreateObject("UI");
    for (const FieldInfo& f : info->fields) {
        // Plain values keep the defaults the component was built with.
        if (!f.reference) continue;
        Object& holder = ui->AddChild(f.name);
        json value = "/UI/" + f.name;
        // A prefix test: rfind from position 0 can only match at the start. Array fields get five
        // children, named 0 to 4, which is the number of previews the tests loop over.
        if (f.typeName.rfind("array", 0) == 0) {
            value = json::array();
            for (int i = 0; i < 5; ++i) {
                holder.AddChild(std::to_string(i));
                value.push_back("/UI/" + f.name + "/" + std::to_string(i));
            }
        }
        // SetFieldNow returns the error as text, so an empty string means the path was resolved
        // and stored.
        ASSERT_EQ(SetFieldNow(c, f, value), "") << f.name;
    }
}

class Menu : public test_support::FreshGame {
protected:
    void SetUp() override {
        FreshGame::SetUp();
        app.RegisterScene("m", [](Scene& s) {
            Object& game = s.CreateObject("Game");
            FillReferences(s, game.AddComponent<menu>(), "menu");
            FillReferences(s, game.AddComponent<LoadingCode>(), "LoadingCode");
        });
        app.LoadNow("m");
        app.Frame(kOneFrame);
    }
    menu& m() { return *app.scene()->FindComponent<menu>(); }
    LoadingCode& loading() { return *app.scene()->FindComponent<LoadingCode>(); }
    bool Shown(const menu::ObjRef& o) { return o->activeSelf(); }
    // A handler by its name, as a button calls it.
    void Call(const char* handler) {
        const HandlerInfo* h = Registry::Get().Find("menu")->FindHandler(handler);
        ASSERT_NE(h, nullptr) << handler;
        // The handler takes its component as an untyped target, so it has to be the menu that the
        // class name was looked up for.
        h->call(&m(), 0);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app.Frame(kOneFrame);
    }
    App app;
};

// One row per purchase; flag points at the static unlock value, so a single loop can check
// handlers that belong to different classes' flags.
struct Purchase {
    const char* handler;
    float price;
    float* flag;
    const char* key;
};

// Every price is exact: one coin short buys nothing, the price itself leaves 0.
TEST_F(Menu, EachPurchaseCostsExactlyItsPrice) {
    const std::vector<Purchase> rows = {
        {"basma1", 1000, &haritaalma::h1, "h1"},
        {"basma2", 2500, &haritaalma::h2, "h2"},
        {"basma3", 5000, &haritaalma::h3, "h3"},
        {"basma4", 8500, &haritaalma::h4, "h4"},
        {"Slenderman2BuyVoid", 1000, &slendermankayt::slenderman2satinalim, "slenderman2satinalim"},
        {"Slenderman3BuyVoid", 2500, &slendermankayt::slenderman3satinalim, "slenderman3satinalim"},
        {"Slenderman4BuyVoid", 5000, &slendermankayt::slenderman4satinalim, "slenderman4satinalim"},
        {"Slenderman5BuyVoid", 7500, &slendermankayt::slenderman5satinalim, "slenderman5satinalim"},
    };
    const ClassInfo* info = Registry::Get().Find("menu");
    for (const Purchase& p : rows) {
        SCOPED_TRACE(p.handler);
        const HandlerInfo* h = info->FindHandler(p.handler);
        ASSERT_NE(h, nullptr);

        // Opens the characters page first, so that the refusal can be seen to close it and bring
        // menus back.
        m().CharactersMenuAc();
        // For basma1 this is 999 coins: the purchase must leave the coins and the flag as they
        // were.
        coinSistem::coin = p.price - 1;
        h->call(&m(), 0);
        EXPECT_EQ(coinSistem::coin, p.price - 1);
        EXPECT_EQ(*p.flag, 0);
        EXPECT_TRUE(Shown(m().yetersiztext));
        EXPECT_TRUE(Shown(m().menus));
        EXPECT_FALSE(Shown(m().charactersmnenu));

        // The same handler is tried again with the refusal dismissed, so yetersiztext must be
        // hidden at the end of the row.
        m().geri();
        coinSistem::coin = p.price;
        h->call(&m(), 0);
        EXPECT_EQ(coinSistem::coin, 0);
        EXPECT_EQ(Prefs::GetFloat("skorcoin"), 0);
        // An unlocked item holds 5, not 1, both in memory and in Prefs.
        EXPECT_EQ(*p.flag, 5);
        EXPECT_EQ(Prefs::GetFloat(p.key), 5);
        EXPECT_FALSE(Shown(m().yetersiztext));
    }
}

TEST_F(Menu, PreviewsIgnoreASelectionOutsideTheLooks) {
    m().CharactersMenuAc();
    m().Slenderilerle();  // character 2
    // 2.5 is no whole index, -1 lies below the five slots and 5 just past the last, which is 4.
    // Each must leave the earlier preview, index 1, on show with its matching information.
    for (float odd : {2.5f, -1.0f, 5.0f}) {
        m().which_slender = odd;
        m().SlendersGuncelle();
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(Shown(m().Slenders[i]), i == 1) << odd;
            EXPECT_EQ(Shown(m().Slenderman_bilgiler[i]), i == 1) << odd;
        }
    }
    // 10 is unlike the other values outside the range: it hides every preview and every
    // information panel.
    m().which_slender = 10;
    m().SlendersGuncelle();
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_FALSE(Shown(m().Slenders[i]));
        EXPECT_FALSE(Shown(m().Slenderman_bilgiler[i]));
    }
}

TEST_F(Menu, LoadingScreenShowsOneHintAndOnePicture) {
    // A fixed seed makes the picks the same on each run of the test.
    Random::Seed(7);
    // The objects are reused, so a pick that failed to hide the one before it would bring a count
    // to 2.
    for (int run = 0; run < 20; ++run) {
        loading().LoadingSet();
        int texts = 0, pictures = 0;
        for (auto& t : loading().loadingtexts) texts += t->activeSelf();
        for (auto& p : loading().loadingimgs) pictures += p->activeSelf();
        EXPECT_EQ(texts, 1);
        EXPECT_EQ(pictures, 1);
    }
}

TEST_F(Menu, LoadingScreenWithoutPicturesSaysSo) {
    loading().loadingimgs.clear();
    loading().LoadingSet();
    EXPECT_TRUE(Log::Contains("at least one hint text and one picture"));
    // With one of the two lists empty, no hint is shown on its own either.
    for (auto& t : loading().loadingtexts) EXPECT_FALSE(t->activeSelf());
}

TEST_F(Menu, LevelLoadsTwoSecondsAfterItsButton) {
    app.RegisterScene("labirent", [](Scene& s) { s.CreateObject("Maze"); });
    Call("level1");
    EXPECT_TRUE(Shown(m().loading));
    // 119 frames are about 1.98 s, just short of the two seconds.
    Frames(119);
    EXPECT_EQ(app.scene()->name(), "m");
    Frames(2);  // the wait ends on frame 120, the load applies at the start of the next
    EXPECT_EQ(app.scene()->name(), "labirent");
}

TEST_F(Menu, MissingLevelGivesTheMenuBack) {
    Call("level2");  // "magara" does not exist here
    // Long enough for the wait of 120 frames and the failed load that follows it; the loading
    // screen must then be gone, or it would cover the menu.
    Frames(125);
    EXPECT_EQ(app.scene()->name(), "m");
    EXPECT_FALSE(Shown(m().loading));
    EXPECT_TRUE(Log::Contains("magara"));
    EXPECT_GE(Log::CountErrors(), 1);
}

TEST(YaratikSecmeTest, ShowsTheChosenLookOnly) {
    // 0, 3 and 4 are indices of a look; 7 shows all five at once.
    for (float chosen : {0.0f, 3.0f, 4.0f, 7.0f}) {
        SCOPED_TRACE(chosen);
        test_support::FreshGameStart();
        // Written before the scene loads, so the choice is already there when the component
        // starts.
        Prefs::SetFloat("slenderman_secili", chosen);
        App app;
        app.RegisterScene("level", [](Scene& s) {
            Object& creature = s.CreateObject("Creature");
            auto& y = creature.AddComponent<YaratikSecme>();
            for (int i = 0; i < 5; ++i)
                y.yaratiklar.emplace_back(&creature.AddChild("Look" + std::to_string(i)));
        });
        app.LoadNow("level");
        app.Frame(kOneFrame);
        auto& y = *app.scene()->FindComponent<YaratikSecme>();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(y.yaratiklar[static_cast<size_t>(i)]->activeSelf(),
                      chosen == 7 || i == chosen)
                << i;
    }
}

}  // namespace
