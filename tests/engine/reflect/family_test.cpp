/*
 * Registers one component class under three names and checks that each name keeps its own data.
 * Each registration carries a DoorRow; Door::Reflect takes field names from it and publishes its
 * counters as statics, and a running Door gets back to it through row(). MakeApp resets the
 * engine, registers the doors and installs a source that builds the same scene text for any name
 * asked for. The tests then look at the rows directly, through the script runner, and through the
 * problems and log lines of faulty scenes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/statics.h"
#include "engine/platform/prefs.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"

using namespace eng;

namespace {

// A family of three doors: one implementation, a row each. The rows differ in a constant
// (the clip), in what they call their screen and their leaves, and in a hook.
struct Door;
struct DoorRow {
    std::string clip;
    std::string screenField = "screen";
    std::vector<std::string> leafFields;
    // A do-nothing default keeps the function callable, since invoking an empty std::function
    // would throw.
    std::function<void(Door&)> onOpen = [](Door&) {};
    // Statics each member has for itself.
    Ref<Door> instance;
    int32_t opened = 0;
};

struct Door : Component, FamilyMember<DoorRow> {
    Ref<Object> screen;
    std::vector<Ref<Object>> leaves;
    std::string played;
    void OnLoad() { row().instance = this; }
    void Open() {
        played = row().clip;
        screen->SetActive(true);
        // Counted before the hook runs, so a hook that reads the row sees this opening included.
        ++row().opened;
        row().onOpen(*this);
    }
    // The names come from the row while the member pointers stay the same, so one C++ field
    // answers to a different key under each registered name. The statics hold addresses inside the
    // row, which therefore has to stay where it is as long as they are in use.
    static void Reflect(Reflector<Door>& r, DoorRow& row) {
        r.field(row.screenField, &Door::screen);
        // Each name is tied to one index of the same vector: for tkapi1, kapi1 is leaves[0] and
        // kapi2 is leaves[1]. An empty list registers no elements.
        for (size_t i = 0; i < row.leafFields.size(); ++i)
            r.element(row.leafFields[i], &Door::leaves, i);
        r.state("played", &Door::played)
            .statics("instance", &row.instance)
            .statics("opened", &row.opened)
            .handler("Open", &Door::Open);
    }
};

// Not registered as a static, so the test that reads it sets it to zero itself.
int32_t bonus = 0;

DoorRow Row(std::string clip, std::string screenField, std::vector<std::string> leafFields) {
    DoorRow row;
    row.clip = std::move(clip);
    row.screenField = std::move(screenField);
    row.leafFields = std::move(leafFields);
    return row;
}

void RegisterDoors() {
    RegisterEngineComponents();
    auto& reg = Registry::Get();
    reg.RegisterFamily<Door>("tkapi1", Row("k1", "screen", {"kapi1", "kapi2"}));
    reg.RegisterFamily<Door>("tkapi2", Row("kapi6", "bitirmemenu", {"leaf"}));
    DoorRow third = Row("ma2k1", "bitirmeui", {});
    third.onOpen = [](Door&) { bonus += 100; };
    reg.RegisterFamily<Door>("tkapi3", std::move(third));
}

const char* kScene = R"({"objects": [
  {"name": "A", "components": [{"type": "tkapi1", "screen": "Screen", "kapi1": "L1", "kapi2": "L2"}],
   "children": [{"name": "Screen", "active": false}, {"name": "L1"}, {"name": "L2"}]},
  {"name": "B", "components": [{"type": "tkapi2", "bitirmemenu": "Menu", "leaf": "Leaf"}],
   "children": [{"name": "Menu", "active": false}, {"name": "Leaf"}]},
  {"name": "C", "components": [{"type": "tkapi3", "bitirmeui": "Ui"}],
   "children": [{"name": "Ui", "active": false}]}
]})";

std::unique_ptr<App> MakeApp() {
    App::Restart();
    RegisterDoors();
    Prefs::OpenInMemory();
    auto app = std::make_unique<App>();
    // The loader lives only for this call, so its first problem is copied out as text before it
    // goes.
    app->SetSceneSource([](const std::string& name, std::string& error) {
        SceneLoader loader(".");
        auto scene = loader.LoadText(kScene, "doors.json", name);
        if (!loader.problems().empty()) error = loader.problems()[0].Line();
        return scene;
    });
    return app;
}

TEST(Family, EachMemberHasItsRowItsNamesAndItsOwnStatics) {
    auto app = MakeApp();
    ASSERT_TRUE(app->LoadNow("doors"));
    app->Frame(1.0 / 60.0);
    Scene& s = *app->scene();
    // These point at the rows held by the registry. They are read again after the restart below,
    // so the rows themselves have to survive it.
    const auto rows = [] {
        std::vector<DoorRow*> out;
        for (auto* name : {"tkapi1", "tkapi2", "tkapi3"})
            out.push_back(static_cast<DoorRow*>(Registry::Get().Find(name)->row.get()));
        return out;
    }();
    // Separate instances, one per registered name.
    EXPECT_EQ(&rows[0]->instance->object(), s.Find("/A"));
    EXPECT_EQ(&rows[1]->instance->object(), s.Find("/B"));
    EXPECT_EQ(&rows[2]->instance->object(), s.Find("/C"));
    // Renamed fields and named list elements bound from the file.
    auto* a = static_cast<Door*>(s.Find("/A")->GetComponent("tkapi1"));
    auto* b = static_cast<Door*>(s.Find("/B")->GetComponent("tkapi2"));
    EXPECT_EQ(a->leaves[1].get(), s.Find("/A/L2"));
    EXPECT_EQ(b->screen.get(), s.Find("/B/Menu"));
    EXPECT_EQ(b->leaves[0].get(), s.Find("/B/Leaf"));
    EXPECT_EQ(Registry::Get().Find("tkapi1")->FindField("bitirmemenu"), nullptr);
    // Constants and hooks per member.
    bonus = 0;
    b->Open();
    // Two doors open but only the tkapi3 row has the hook, which is why bonus ends at 100 and not
    // 200.
    rows[2]->instance->Open();
    EXPECT_EQ(b->played, "kapi6");
    EXPECT_EQ(rows[2]->instance->played, "ma2k1");
    EXPECT_EQ(bonus, 100);
    EXPECT_EQ(rows[0]->opened, 0);
    EXPECT_EQ(rows[1]->opened, 1);
    // A restart puts every member's statics back.
    App::Restart();
    EXPECT_EQ(rows[1]->opened, 0);
}

TEST(Family, TheRunnerReachesEachMemberByItsRegisteredName) {
    auto app = MakeApp();
    std::ostringstream out;
    karanlik::ScriptRunner runner(*app, out);
    // Only the expect lines count: eight pass, while scene, call and set add nothing to the tally.
    // The set on played works here although a scene file may not give that field a value.
    const auto tally = runner.RunText("doors.play", R"(scene doors
call @tkapi2 tkapi2.Open
expect active /B/Menu
expect hidden /A/Screen
expect static tkapi2.opened 1
expect static tkapi1.opened 0
expect field @tkapi2 tkapi2.played "kapi6"
expect active @tkapi1.kapi2
expect field @tkapi1 tkapi1.kapi2 "/A/L2"
set @tkapi3 tkapi3.played "x"
expect field @tkapi3 tkapi3.played "x"
)");
    EXPECT_EQ(tally.failed, 0) << out.str();
    EXPECT_EQ(tally.passed, 8) << out.str();
}

TEST(Family, AStateFieldCannotBeSetByAScene) {
    RegisterDoors();
    SceneLoader loader(".");
    // The required screen is filled in with /A so that the state field is the one problem left.
    loader.LoadText(
        R"({"objects": [{"name": "A", "components": [{"type": "tkapi3", "bitirmeui": "/A", "played": "k"}]}]})",
        "t.json", "t");
    ASSERT_EQ(loader.problems().size(), 1u);
    EXPECT_EQ(loader.problems()[0].Line(),
              "t.json: /A: tkapi3.played: \"played\" is state the component keeps while it "
              "runs; a scene cannot set it");
}

TEST(Family, AnEmptyRequiredReferenceIsForTheCheckerAndLogsOnceWhenUsed) {
    auto app = MakeApp();
    std::vector<LoadProblem> problems;
    // Replaces the source from MakeApp to keep the whole problem list, which would otherwise be
    // lost with the loader. The vector is captured by reference and must outlive the loads.
    app->SetSceneSource([&problems](const std::string& name, std::string&) {
        SceneLoader loader(".");
        auto scene = loader.LoadText(
            R"({"objects": [{"name": "A", "components": [{"type": "tkapi3"}]}]})", "t.json", name);
        problems = loader.problems();
        return scene;
    });
    Log::ClearHistory();
    // A checkOnly problem does not stop the load, so the scene runs with its screen empty.
    ASSERT_TRUE(app->LoadNow("t"));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Line(), "t.json: /A: tkapi3.bitirmeui: required reference left empty");
    EXPECT_TRUE(problems[0].checkOnly);
    auto* door = static_cast<Door*>(app->scene()->Find("/A")->GetComponent("tkapi3"));
    // Each call uses the unbound screen and carries on; three calls must leave a single error
    // line.
    for (int i = 0; i < 3; ++i) door->Open();
    std::vector<std::string> errors;
    for (auto& l : Log::History())
        if (l.level == LogLevel::Error) errors.push_back(l.text);
    EXPECT_THAT(errors,
                ::testing::ElementsAre(::testing::HasSubstr("/A: tkapi3.bitirmeui is empty")));
}

}  // namespace
