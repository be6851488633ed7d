/*
 * Checks the shipped menu scene as data: the fixture loads it from the content root through
 * SceneLoader, and the tests walk its objects without running a frame. What is checked is
 * therefore the scene as loaded, with its button bindings resolved and its language lists filled,
 * before any component has been updated by an app.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app.h"
#include "engine/platform/prefs.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/menu/diller.h"
#include "tests/fresh_start.h"

using namespace eng;

namespace {

class MenuScene : public test_support::FreshGame {
protected:
    void SetUp() override {
        RegisterEngineComponents();
        FreshGame::SetUp();
        scene = loader.LoadScene("menu");
        ASSERT_NE(scene, nullptr);
    }
    // Kept as a member because the problems met while loading are read from it afterwards.
    SceneLoader loader{ContentRoot()};
    std::unique_ptr<Scene> scene;
};

TEST_F(MenuScene, LoadsWithoutProblems) {
    for (const LoadProblem& p : loader.problems()) ADD_FAILURE() << p.Line();
}

// A button that does nothing is a broken promise to the player; goldal1k is for developers.
TEST_F(MenuScene, EveryButtonCallsAHandler) {
    int buttons = 0;
    scene->ForEachObject([&](Object& o) {
        for (Button* b : o.GetComponents<Button>()) {
            ++buttons;
            EXPECT_FALSE(b->onClick.empty()) << o.path();
            for (const Binding& bind : b->onClick) {
                EXPECT_NE(bind.handler, nullptr) << o.path() << " " << bind.text;
                // A static handler needs no object to be called on; any other needs a target.
                EXPECT_TRUE(bind.target || (bind.handler && bind.handler->isStatic)) << o.path();
                EXPECT_EQ(bind.text.find("goldal1k"), std::string::npos) << o.path();
            }
        }
        for (Slider* s : o.GetComponents<Slider>())
            EXPECT_FALSE(s->onValueChanged.empty()) << o.path();
    });
    // Without this floor, a scene with no buttons would pass, as the checks above would never run.
    EXPECT_GT(buttons, 40);
}

// Every language gives every text a string, and none is left empty or forgotten in English.
TEST_F(MenuScene, EveryLanguageTranslatesEveryListedText) {
    game::diller* d = nullptr;
    scene->ForEachObject([&](Object& o) {
        if (auto* c = o.GetComponent<game::diller>()) d = c;
    });
    ASSERT_NE(d, nullptr);
    ASSERT_GT(d->textler.size(), 100u);
    const std::vector<std::string>* lists[] = {&d->english, &d->turkish, &d->russian, &d->hintce,
                                               &d->arabian, &d->spanish, &d->portugal};
    for (const auto* list : lists) {
        // The lists are paired with textler by index, so a missing entry would shift all
        // translations after it.
        ASSERT_EQ(list->size(), d->textler.size());
        for (const std::string& s : *list) EXPECT_FALSE(s.empty());
    }
    for (size_t i = 0; i < d->textler.size(); ++i) {
        ASSERT_TRUE(d->textler[i]) << i;
        EXPECT_EQ(d->textler[i]->text, d->english[i]) << d->textler[i]->object().path();
        // Only russian, hintce and arabian must differ from english at each index. In the other
        // lists a word may be the same as the English one.
        EXPECT_NE(d->russian[i], d->english[i]) << d->english[i];
        EXPECT_NE(d->hintce[i], d->english[i]) << d->english[i];
        EXPECT_NE(d->arabian[i], d->english[i]) << d->english[i];
    }
}

}  // namespace
