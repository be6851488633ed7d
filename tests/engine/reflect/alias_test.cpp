// A renamed component keeps its old name as an alias in the registry: every lookup by name
// goes through it, and what the old name makes is the new-named component.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"

using namespace eng;

namespace {

struct AliasLamp : Component {
    float watts = 40;
    int32_t switched = 0;
    void Switch() { ++switched; }
    static void Reflect(Reflector<AliasLamp>& r) {
        r.field("watts", &AliasLamp::watts).handler("Switch", &AliasLamp::Switch);
    }
};

void RegisterLamp() {
    RegisterEngineComponents();
    Registry::Get().Register<AliasLamp>("tlamp");
    Registry::Get().Alias("tlamba", "tlamp");  // false from the second test on: already there
}

TEST(Alias, TheOldNameFindsTheRenamedClassAndIsTakenOnce) {
    RegisterLamp();
    Registry& reg = Registry::Get();
    ASSERT_NE(reg.Find("tlamp"), nullptr);
    EXPECT_EQ(reg.Find("tlamba"), reg.Find("tlamp"));
    ASSERT_NE(reg.RenamedTo("tlamba"), nullptr);
    EXPECT_EQ(*reg.RenamedTo("tlamba"), "tlamp");
    EXPECT_EQ(reg.RenamedTo("tlamp"), nullptr);
    EXPECT_EQ(reg.OldNames(*reg.Find("tlamp")), std::vector<std::string>{"tlamba"});
    const struct {
        const char* old;
        const char* now;
    } refused[] = {
        {"tlamba", "tlamp"},     // taken already
        {"tlamp", "Camera"},     // a registered name is no old name
        {"tlampe", "nosuch"},    // nothing registered to stand for
        {"tlampada", "tlamba"},  // an old name of an old name
    };
    for (auto& r : refused) EXPECT_FALSE(reg.Alias(r.old, r.now)) << r.old << " -> " << r.now;
    EXPECT_EQ(reg.Find("tlampe"), nullptr);
    EXPECT_EQ(reg.Find("tlampada"), nullptr);
    EXPECT_EQ(reg.Find("tlamp")->name, "tlamp");
}

// The old name as a component's type and in a binding: the scene holds a tlamp, found by
// either name, and the loader notes each place the old name stood.
TEST(Alias, ASceneWrittenWithTheOldNameBuildsTheNewComponent) {
    App::Restart();
    RegisterLamp();
    SceneLoader loader(".");
    auto scene = loader.LoadText(R"({"objects": [
      {"name": "L", "components": [{"type": "tlamba", "watts": 60}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "B", "components": [{"type": "Image"},
                                     {"type": "Button", "onClick": ["/L:tlamba.Switch"]}]}]}
    ]})",
                                 "lamps.json", "lamps");
    ASSERT_TRUE(scene);
    EXPECT_TRUE(loader.problems().empty()) << loader.problems()[0].Line();
    Object* l = scene->Find("/L");
    ASSERT_TRUE(l && l->GetComponent("tlamba"));
    EXPECT_EQ(l->GetComponent("tlamba"), l->GetComponent("tlamp"));
    EXPECT_EQ(l->GetComponent("tlamba")->typeName(), "tlamp");
    auto* lamp = static_cast<AliasLamp*>(l->GetComponent("tlamp"));
    EXPECT_EQ(lamp->watts, 60);
    scene->Find("/Canvas/B")->GetComponent<Button>()->Click();
    EXPECT_EQ(lamp->switched, 1);
    ASSERT_EQ(loader.notices().size(), 2u);
    EXPECT_EQ(loader.notices()[0].Line(), "lamps.json: /L: tlamba is the old name of tlamp");
    EXPECT_EQ(loader.notices()[1].Line(),
              "lamps.json: /Canvas/B: Button.onClick: tlamba is the old name of tlamp");
}

// A problem names the component as the file wrote it, so the designer finds the line.
TEST(Alias, AProblemNamesTheComponentAsWritten) {
    RegisterLamp();
    SceneLoader loader(".");
    loader.LoadText(
        R"({"objects": [{"name": "L", "components": [{"type": "tlamba", "volts": 1}]}]})",
        "lamps.json", "lamps");
    ASSERT_EQ(loader.problems().size(), 1u);
    EXPECT_EQ(loader.problems()[0].Line(),
              "lamps.json: /L: tlamba.volts: unknown field \"volts\" of tlamba");
}

}  // namespace
