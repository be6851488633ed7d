/*
 * Checks what the scene loader builds from JSON and what it says about input it cannot use. Most
 * tests go through the LoaderTest fixture: text or a fixture file goes into its loader, and the
 * scene and the problems gathered on the way are compared with what is expected. Two tables drive
 * the malformed cases, one with inline objects and one with files; the file table is also run
 * through the command-line checker and, for its scenes, through a running App. Tests that set the
 * content root clear it at the end. The last test covers the name suggestions.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/closest_name.h"
#include "engine/scene/visual.h"
#include "engine/ui/button.h"
#include "engine/ui/rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui.h"
#include "tests/engine/scene/probe.h"
#include "tests/test_support.h"

using namespace eng;

namespace {

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterProbes(); }
    // The name t.json given here is what the problem lines of inline scenes begin with, while
    // prefab paths in the text are looked up under the fixture folder.
    std::unique_ptr<Scene> Load(const std::string& text) {
        return loader.LoadText(text, "t.json", "t");
    }
    // Problems are kept by the loader, not by the scene, so a test that loads again with the same
    // loader clears them first when it wants to judge one load by itself.
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (auto& p : loader.problems()) out.push_back(p.Line());
        return out;
    }
    SceneLoader loader{FixtureRoot()};
};

// Every object as "path [Component, …]", parents first.
std::vector<std::string> Dump(const Scene& s) {
    std::vector<std::string> out;
    s.ForEachObject([&](Object& o) {
        std::string line = o.path();
        if (!o.activeSelf()) line += " (inactive)";
        std::string comps;
        // Joins the type names in component order, so /Key1 comes out as "/Key1 [Visual, Probe]";
        // an object with no components gets no brackets, like "/Maze".
        for (auto& c : o.components()) comps += (comps.empty() ? "" : ", ") + c->typeName();
        if (!comps.empty()) line += " [" + comps + "]";
        out.push_back(line);
    });
    return out;
}

struct BadCase {
    const char* what;
    const char* objects;  // the scene's "objects" array
    std::string line;     // the one problem it produces
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.what; }

using test_support::CaseName;

class MalformedTest : public LoaderTest, public ::testing::WithParamInterface<BadCase> {};

// ElementsAre with one element also fails when a mistake drags a second problem behind it, so a
// row proves both the wording and that nothing else is reported.
TEST_P(MalformedTest, ReportsOneExactLine) {
    const BadCase& c = GetParam();
    auto scene = Load(std::string("{\"objects\": ") + c.objects + "}");
    EXPECT_THAT(Lines(), ::testing::ElementsAre(c.line)) << c.what;
}

// Stands above the tables because namespace-scope objects in a file are initialised in order of
// definition, and kMalformedFiles builds its strings from it.
const std::string kFix = FixtureRoot();

// Array elements, clips and transitions are counted from 0, while layout rows and columns start at
// 1: in "#X#" the X is at row 1, column 2. A mistake inside a prefab is reported under the
// prefab's own file but with the object's path in the scene, so the cycle that starts at /A shows
// up in cycle_b.json at /A/B/C. An integer too big for the field, such as 18446744073709551615, is
// refused and not wrapped. A suggestion is added when a known name is close: Porbe brings up
// Probe, Nope brings up nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedTest,
    ::testing::Values(
        BadCase{"unknown component", R"([{"name": "A", "components": [{"type": "Nope"}]}])",
                R"(t.json: /A: Nope: unknown component type "Nope")"},
        BadCase{"unknown field", R"([{"name": "A", "components": [{"type": "Probe", "zzz": 1}]}])",
                R"(t.json: /A: Probe.zzz: unknown field "zzz" of Probe)"},
        BadCase{"misspelt component", R"([{"name": "A", "components": [{"type": "Porbe"}]}])",
                R"(t.json: /A: Porbe: unknown component type "Porbe"; did you mean "Probe"?)"},
        BadCase{"misspelt field",
                R"([{"name": "A", "components": [{"type": "Probe", "mdoe": "a"}]}])",
                R"(t.json: /A: Probe.mdoe: unknown field "mdoe" of Probe; did you mean "mode"?)"},
        BadCase{
            "misspelt handler",
            R"([{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": ["/A:Probe.Degr"]}]}])",
            R"(t.json: /A: Button.onClick: binding /A:Probe.Degr: Probe has no handler "Degr"; did you mean "Deger"?)"},
        BadCase{"wrong value type",
                R"([{"name": "A", "components": [{"type": "Probe", "f": "x"}]}])",
                R"(t.json: /A: Probe.f: expected float, found "x")"},
        BadCase{"int beyond range",
                R"([{"name": "A", "components": [{"type": "Probe", "i": 18446744073709551615}]}])",
                R"(t.json: /A: Probe.i: expected int, found 18446744073709551615)"},
        BadCase{"int with a fraction",
                R"([{"name": "A", "components": [{"type": "Probe", "i": 1.5}]}])",
                R"(t.json: /A: Probe.i: expected int, found 1.5)"},
        BadCase{"enum value", R"([{"name": "A", "components": [{"type": "Probe", "mode": "c"}]}])",
                R"(t.json: /A: Probe.mode: expected one of "a", "b", found "c")"},
        BadCase{"unresolved reference",
                R"([{"name": "A", "components": [{"type": "Probe", "obj": "/Nope"}]}])",
                R"(t.json: /A: Probe.obj: unresolved reference "/Nope")"},
        BadCase{"wrongly typed reference",
                R"([{"name": "A", "components": [{"type": "Probe", "text": "/A"}]}])",
                R"(t.json: /A: Probe.text: "/A" has no Text)"},
        BadCase{"bad array element",
                R"([{"name": "A", "components": [{"type": "Probe", "objs": ["/A", 3]}]}])",
                R"(t.json: /A: Probe.objs: element 1: expected a path, found 3)"},
        BadCase{"required reference empty", R"([{"name": "A", "components": [{"type": "Needy"}]}])",
                R"(t.json: /A: Needy.must: required reference left empty)"},
        BadCase{
            "duplicate siblings", R"([{"name": "A"}, {"name": "A"}])",
            R"(t.json: /A: name: duplicate name: another child of the scene is already called "A")"},
        BadCase{"duplicate nested",
                R"([{"name": "P", "children": [{"name": "A"}, {"name": "A"}]}])",
                R"(t.json: /P/A: name: duplicate name: another child of /P is already called "A")"},
        BadCase{
            "binding to unknown handler",
            R"([{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": ["/A:Probe.Nope"]}]}])",
            R"(t.json: /A: Button.onClick: binding /A:Probe.Nope: Probe has no handler "Nope")"},
        BadCase{
            "binding to a missing component",
            R"([{"name": "A", "components": [{"type": "Button", "onClick": ["/A:Probe.Tik"]}]}])",
            R"(t.json: /A: Button.onClick: binding /A:Probe.Tik: "/A" has no Probe)"},
        BadCase{
            "button bound to a value handler",
            R"([{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": ["/A:Probe.Deger"]}]}])",
            R"(t.json: /A: Button.onClick: binding /A:Probe.Deger: Probe.Deger takes a value; a button passes none)"},
        BadCase{
            "malformed binding",
            R"([{"name": "A", "components": [{"type": "Button", "onClick": ["Probe.Tik"]}]}])",
            R"(t.json: /A: Button.onClick: element 0: expected a binding "/Path:Type.handler", found "Probe.Tik")"},
        BadCase{"unknown button hotkey",
                R"([{"name": "A", "components": [{"type": "Button", "hotkey": "F13"}]}])",
                R"(t.json: /A: Button.hotkey: unknown key "F13")"},
        BadCase{"prefab cycle", R"([{"name": "A", "prefab": "prefabs/cycle_a.json"}])",
                kFix +
                    "/prefabs/cycle_b.json: /A/B/C: prefab: prefab cycle: prefabs/cycle_a.json -> "
                    "prefabs/cycle_b.json -> prefabs/cycle_a.json"},
        BadCase{"missing prefab", R"([{"name": "P", "prefab": "prefabs/nope.json"}])",
                R"(t.json: /P: prefab: prefab "prefabs/nope.json" not found)"},
        BadCase{
            "prefab outside the content",
            R"([{"name": "P", "prefab": "prefabs/../../secret.json"}])",
            R"(t.json: /P: prefab: prefab "prefabs/../../secret.json": expected a path "prefabs/NAME.json" inside the content folder)"},
        BadCase{"unknown layout character", R"([{"name": "M", "layout": {"rows": ["#X#"]}}])",
                R"(t.json: /M: layout: row 1, column 2: unknown layout character 'X')"},
        BadCase{"unknown layout material",
                R"([{"name": "M", "layout": {"wallMaterial": "cheese", "rows": ["#"]}}])",
                R"(t.json: /M: layout: wallMaterial: expected a material name)"},
        BadCase{
            "unknown visual material",
            R"([{"name": "A", "visual": {"type": "box", "material": "cheese"}}])",
            R"(t.json: /A: visual.material: expected one of "brick", "plaster", "concrete", "rock", "wood", "tiles", "metal", "wallpaper", "soil", "grass", found "cheese")"},
        BadCase{
            "unknown visual model", R"([{"name": "A", "visual": {"type": "box", "model": 3}}])",
            R"(t.json: /A: visual.model: expected one of "key", "broom", "vase", "table", "door", "doorframe", "padlock", "cabinet", "battery", "can", "puzzle", "bed", "chair", "rock", "lamp", found 3)"},
        BadCase{"unknown object key", R"([{"name": "A", "colour": 1}])",
                R"(t.json: /A: colour: unknown key "colour")"},
        BadCase{"bad position", R"([{"name": "A", "position": "up"}])",
                R"(t.json: /A: position: expected vec3 [x, y, z], found "up")"},
        BadCase{"nameless object", R"([{"tag": "x"}])", R"(t.json: name: an object needs a name)"},
        BadCase{"slash in a name", R"([{"name": "a/b"}])",
                R"(t.json: /a/b: name: a name cannot contain '/' or be "." or "..")"},
        BadCase{
            "bad visual kind", R"([{"name": "A", "visual": {"type": "sphere"}}])",
            R"(t.json: /A: visual.type: expected one of "box", "plane", "figure", "billboard", "text", "light", found "sphere")"},
        BadCase{"unknown rect key", R"([{"name": "A", "rect": {"pivot": [0, 0]}}])",
                R"(t.json: /A: rect.pivot: unknown rect key "pivot")"},
        BadCase{"a registered stanza's error", R"([{"name": "A", "testStanza": 3}])",
                R"(t.json: /A: testStanza: bad stanza)"},
        BadCase{
            "bad animation clip",
            R"([{"name": "A", "components": [{"type": "Animation", "clips": [{"name": "k1", "duration": 0}]}]}])",
            R"(t.json: /A: Animation.clips: clip 0: duration: expected seconds > 0)"},
        BadCase{
            "animator transition to an unknown state",
            R"([{"name": "A", "components": [{"type": "Animator", "controller": {"states": ["Idle"], "transitions": [{"to": "Run", "trigger": "go"}], "triggers": ["go"]}}]}])",
            R"(t.json: /A: Animator.controller: transition 0: unknown state "Run")"}),
    CaseName<BadCase>);

TEST_F(LoaderTest, ReportsEveryProblemNotJustTheFirst) {
    // Four mistakes at three levels: a key of the scene, a component type, and two fields of one
    // Probe. The unknown component does not stop the next one from being read, and a bad value in
    // f does not stop obj from being resolved. The order of the lines is left open.
    Load(
        R"({"objects": [{"name": "A", "components": [{"type": "Nope"}, {"type": "Probe", "f": true, "obj": "/X"}]}],
             "extra": 1})");
    EXPECT_THAT(Lines(), ::testing::UnorderedElementsAre(
                             R"(t.json: extra: unknown key "extra")",
                             R"(t.json: /A: Nope: unknown component type "Nope")",
                             R"(t.json: /A: Probe.f: expected float, found true)",
                             R"(t.json: /A: Probe.obj: unresolved reference "/X")"));
}

TEST_F(LoaderTest, NotJsonIsOneLineWithThePlace) {
    // No scene comes back when the text cannot be parsed. The place is exact: the closing brace is
    // the 14th character. What follows the column is the parser's wording, so the check below
    // stops there.
    EXPECT_EQ(Load("{\"objects\": [}"), nullptr);
    ASSERT_EQ(loader.problems().size(), 1u);
    EXPECT_THAT(loader.problems()[0].Line(),
                ::testing::StartsWith("t.json: not valid JSON: line 1, column 14:"));
}

TEST_F(LoaderTest, CommentsAreAllowed) {
    auto s = Load("// a scene\n{\"objects\": [ /* none yet */ {\"name\": \"A\"} ]}");
    EXPECT_TRUE(loader.problems().empty());
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->Find("/A"));
}

TEST_F(LoaderTest, FieldsOfEveryKindLoad) {
    // The references mix both ways of writing a path: "B" is taken from the object that holds the
    // Probe, so it means /A/B, while "/A" starts at the root. The null in objs stands for an empty
    // entry and keeps its slot.
    auto s = Load(R"({"objects": [
        {"name": "A", "components": [{"type": "Probe", "b": true, "i": 7, "f": 2.5, "s": "x", "v": [1, 2, 3],
          "col": "#ff000080", "mode": "b", "clip": "door", "pic": "coin", "floats": [1, 2],
          "tr": "B", "src": "B", "objs": ["B", "/A", null]}],
         "children": [{"name": "B", "components": [{"type": "AudioSource"}]}]}]})");
    ASSERT_THAT(Lines(), ::testing::IsEmpty());
    auto* p = s->Find("/A")->GetComponent<Probe>();
    EXPECT_TRUE(p->b);
    EXPECT_EQ(p->i, 7);
    EXPECT_FLOAT_EQ(p->f, 2.5f);
    EXPECT_EQ(p->s, "x");
    EXPECT_EQ(p->v, glm::vec3(1, 2, 3));
    // The last two digits of #ff000080 are the alpha: 0x80 is 128, so 128/255, about 0.502.
    EXPECT_NEAR(p->col.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->mode, "b");
    EXPECT_EQ(p->clip.name, "door");
    EXPECT_EQ(p->pic.name, "coin");
    EXPECT_EQ(p->floats, (std::vector<float>{1, 2}));
    Object* b = s->Find("/A/B");
    // The same path binds to whatever the field's type asks for: the object's transform for tr,
    // its AudioSource component for src, the object itself in objs.
    EXPECT_EQ(p->tr.get(), &b->transform);
    EXPECT_EQ(p->src.get(), b->GetComponent<AudioSource>());
    ASSERT_EQ(p->objs.size(), 3u);
    EXPECT_EQ(p->objs[0].get(), b);
    EXPECT_EQ(p->objs[1].get(), s->Find("/A"));
    EXPECT_FALSE(p->objs[2]);
}

TEST_F(LoaderTest, FamilyMembersShareAClassWithTheirOwnRow) {
    auto s =
        Load(R"({"objects": [{"name": "D2", "components": [{"type": "kapi2", "levo": "creak"}]},
                                   {"name": "D3", "components": [{"type": "kapi3"}]}]})");
    ASSERT_THAT(Lines(), ::testing::IsEmpty());
    // Both types are built as a Door, and typeName() keeps them apart. The text of kapi3 sets no
    // field, so "k3" comes from what was registered with that name, while levo on kapi2 comes from
    // the scene.
    auto* d2 = s->Find("/D2")->GetComponent<Door>();
    auto* d3 = s->Find("/D3")->GetComponent<Door>();
    EXPECT_EQ(d2->typeName(), "kapi2");
    EXPECT_EQ(d2->anim, "k2");
    EXPECT_EQ(d2->levo.name, "creak");
    EXPECT_EQ(d3->typeName(), "kapi3");
    EXPECT_EQ(d3->anim, "k3");
}

TEST_F(LoaderTest, FixtureLoadsToTheExpectedTree) {
    auto s = loader.LoadScene("fixture");
    ASSERT_THAT(Lines(), ::testing::IsEmpty());
    ASSERT_TRUE(s);
    // Objects come depth first, and ElementsAre holds them to that order. Layout blocks are named
    // by kind and by the row and column of their first cell, counted from 1; a run of walls or
    // floor becomes one block, which is why row 1 has Wall_1_1 alone.
    EXPECT_THAT(Dump(*s), ::testing::ElementsAre(
                              "/Canvas [Canvas]", "/Canvas/HUD [RectTransform]",
                              "/Canvas/HUD/Keys [RectTransform, Text]",
                              "/Canvas/HUD/Go [RectTransform, Image, Button]",
                              "/Canvas/HUD/Go/Label [RectTransform, Text]",
                              "/Canvas/HUD/Volume [RectTransform, Slider]", "/Logic [Probe]",
                              "/Logic/Child", "/Speaker [AudioSource]", "/Key1 [Visual, Probe]",
                              "/Key1/Glow (inactive) [Visual]", "/Key1/Lamp [Visual]", "/Maze",
                              "/Maze/Wall_1_1 [Visual]", "/Maze/Wall_2_1 [Visual]",
                              "/Maze/Floor_2_2 [Visual]", "/Maze/Wall_2_5 [Visual]",
                              "/Maze/Key_2_3 [Visual, Probe]", "/Maze/Key_2_3/Glow [Visual]",
                              "/Maze/Key_2_3/Lamp [Visual]", "/Maze/Wall_3_1 [Visual]"));

    // Prefab instances: the override wins, the rest comes from the prefab.
    EXPECT_EQ(s->Find("/Key1")->tag, "anahtar");
    EXPECT_EQ(s->Find("/Key1")->GetComponent<Probe>()->s, "override");
    EXPECT_EQ(s->Find("/Maze/Key_2_3")->GetComponent<Probe>()->s, "prefab");
    EXPECT_EQ(s->Find("/Key1")->transform.localPosition, glm::vec3(1, 0, 2));
    EXPECT_EQ(s->Find("/Key1/Lamp")->transform.localPosition, glm::vec3(0, 1, 0));

    // The maze: rows run from +Z, one block per run of walls.
    Object* top = s->Find("/Maze/Wall_1_1");
    // Traced from the cells: each is 2 wide, and column 1 is centred on x 10. Wall_1_1 spans 5
    // columns, so it is 5 * 2 = 10 long and its centre lies 4 further on, at 14; its y of 1.5 is
    // half its height of 3. Of the three rows the last is at z 0, so row 1 is at (3 - 1) * 2 = 4.
    EXPECT_EQ(top->transform.position(), glm::vec3(10 + 4, 1.5f, 4));
    EXPECT_EQ(top->GetComponent<Visual>()->size, glm::vec3(10, 3, 2));
    // Column 3 is two cells from the first, 10 + 2 * 2 = 14, and row 2 is one row before the last,
    // hence z 2.
    EXPECT_EQ(s->Find("/Maze/Key_2_3")->transform.position(), glm::vec3(14, 0, 2));
    // Columns 2 to 4, three cells of 2, since the floor also runs beneath the key in column 3.
    EXPECT_EQ(s->Find("/Maze/Floor_2_2")->GetComponent<Visual>()->size, glm::vec3(6, 0.1f, 2));

    auto* settings = s->FindExtension<SceneSettings>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->music, "wind");
    EXPECT_FLOAT_EQ(settings->fogDensity, 0.1f);
    EXPECT_NEAR(settings->ambient.g, 0x20 / 255.0f, 1e-6);
}

TEST_F(LoaderTest, LayoutMaterialsReachTheirBlocksAndACeilingCoversTheGrid) {
    auto s = Load(R"({"objects": [{"name": "M", "layout": {
        "cell": 2, "wallHeight": 3, "wallMaterial": "brick", "floorMaterial": "tiles",
        "ceiling": true, "ceilingMaterial": "plaster",
        "rows": ["###", "#..", "###"]}}]})");
    ASSERT_THAT(Lines(), ::testing::IsEmpty());
    EXPECT_EQ(s->Find("/M/Wall_1_1")->GetComponent<Visual>()->material, "brick");
    EXPECT_EQ(s->Find("/M/Floor_2_2")->GetComponent<Visual>()->material, "tiles");
    Object* ceiling = s->Find("/M/Ceiling");
    ASSERT_TRUE(ceiling);
    EXPECT_EQ(ceiling->GetComponent<Visual>()->material, "plaster");
    // Three cells of 2 make 6 on both sides. The centre is at 2 because the first cell is centred
    // on 0 and the third on 4, and at 3.05 because half of the 0.1 thickness is added to walls 3
    // high.
    EXPECT_EQ(ceiling->GetComponent<Visual>()->size, glm::vec3(6, 0.1f, 6));
    EXPECT_EQ(ceiling->transform.position(), glm::vec3(2, 3.05f, 2));
    EXPECT_FALSE(ceiling->GetComponent<Collider>()) << "nothing walks on a ceiling";
}

TEST_F(LoaderTest, ReferencesBindTheirTargets) {
    auto s = loader.LoadScene("fixture");
    ASSERT_THAT(Lines(), ::testing::IsEmpty());
    auto* p = s->Find("/Logic")->GetComponent<Probe>();
    EXPECT_EQ(p->obj.get(), s->Find("/Canvas/HUD"));
    EXPECT_EQ(p->tr.get(), &s->Find("/Logic/Child")->transform);
    EXPECT_EQ(p->text.get(), s->Find("/Canvas/HUD/Keys")->GetComponent<Text>());
    EXPECT_EQ(p->src.get(), s->Find("/Speaker")->GetComponent<AudioSource>());
    ASSERT_EQ(p->objs.size(), 3u);
    EXPECT_EQ(p->objs[0].get(), s->Find("/Key1"));
    EXPECT_FALSE(p->objs[1]);
    EXPECT_EQ(p->objs[2].get(), s->Find("/Maze/Key_2_3"));
    // A prefab's relative reference binds inside each instance.
    EXPECT_EQ(s->Find("/Key1")->GetComponent<Probe>()->obj.get(), s->Find("/Key1/Glow"));
    EXPECT_EQ(s->Find("/Maze/Key_2_3")->GetComponent<Probe>()->obj.get(),
              s->Find("/Maze/Key_2_3/Glow"));
}

// A path's "." and ".." are taken as written, whether or not the names they step over exist;
// climbing above the root binds nothing.
TEST_F(LoaderTest, ReferencePathsStepAsWritten) {
    struct PathCase {
        const char* path;
        const char* target;  // null: unresolved
    };
    // Relative paths start from /A/B, the object that holds the Probe. Nope/../../C steps into
    // Nope, back to /A/B, up to /A and down to C. Empty steps between slashes are ignored, so
    // //A///C/ is /A/C. ../../.. goes to /A, to the root and then above it, which binds nothing,
    // whereas ../../A/B/Leaf stops at the root and comes down again.
    const PathCase cases[] = {
        {"/A/C", "/A/C"},        {"../C", "/A/C"},
        {"/A/./B/../C", "/A/C"}, {"Nope/../../C", "/A/C"},
        {"/Nope/../A", "/A"},    {"//A///C/", "/A/C"},
        {".", "/A/B"},           {"../../A/B/Leaf", "/A/B/Leaf"},
        {"../../..", nullptr},   {"/..", nullptr},
        {"/A/Nope", nullptr},    {"../C/Nope/..", "/A/C"},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        // The loader is shared by the cases; without this the line of an unresolved path would
        // fail the IsEmpty check of a later one.
        loader.ClearProblems();
        auto s = Load(std::string(R"({"objects": [{"name": "A", "children": [
            {"name": "B", "components": [{"type": "Probe", "obj": ")") +
                      c.path + R"("}], "children": [{"name": "Leaf"}]}, {"name": "C"}]}]})");
        ASSERT_TRUE(s);
        Object* bound = s->Find("/A/B")->GetComponent<Probe>()->obj.get();
        if (c.target) {
            EXPECT_EQ(bound, s->Find(c.target));
            EXPECT_THAT(Lines(), ::testing::IsEmpty());
        } else {
            // An unresolved reference is a problem but does not cost the scene: it still loads,
            // with the field left empty.
            EXPECT_EQ(bound, nullptr);
            EXPECT_THAT(Lines(),
                        ::testing::Contains("t.json: /A/B: Probe.obj: unresolved reference \"" +
                                            std::string(c.path) + "\""));
        }
    }
}

TEST_F(LoaderTest, BindingsCallTheirHandlersInOrder) {
    App app;
    // The content root outlives the test's App, so it is cleared again in the last line and later
    // tests do not inherit it.
    SetContentRoot(FixtureRoot());
    app.SetSceneSource(MakeSceneSource());
    ASSERT_TRUE(app.LoadNow("fixture"));
    Scene& s = *app.scene();
    auto* p = s.Find("/Logic")->GetComponent<Probe>();
    ASSERT_TRUE(Ui::Click(s, *s.Find("/Canvas/HUD/Go")));
    EXPECT_THAT(p->calls, ::testing::ElementsAre("Tik", "Tik2"));
    p->calls.clear();
    s.Find("/Canvas/HUD/Volume")->GetComponent<Slider>()->SetValue(0.25f);
    EXPECT_THAT(p->calls, ::testing::ElementsAre("Deger 0.250000"));
    EXPECT_EQ(Ui::ReadText(*s.Find("/Canvas/HUD/Keys")), "0/7");
    SetContentRoot({});
}

TEST_F(LoaderTest, ABrokenSceneLeavesTheCurrentOne) {
    App app;
    SetContentRoot(FixtureRoot());
    app.SetSceneSource(MakeSceneSource());
    app.SetSceneLister(MakeSceneLister());
    ASSERT_TRUE(app.LoadNow("fixture"));
    // Emptied after the good load, so that the line found below stems from the broken one.
    Log::ClearHistory();
    EXPECT_FALSE(app.LoadNow("broken"));
    EXPECT_EQ(app.scene()->name(), "fixture");
    EXPECT_TRUE(Log::Contains(
        "broken.json: /A: NoSuchComponent: unknown component type \"NoSuchComponent\""));
    EXPECT_TRUE(Scenes::Exists("broken"));
    EXPECT_FALSE(Scenes::Exists("missing"));
    // A scene that is not there is asked for the deferred way: the request is dealt with in the
    // next frame, and the running scene stays.
    app.RequestLoad("missing");
    app.Frame(1.0 / 60);
    EXPECT_EQ(app.scene()->name(), "fixture");
    SetContentRoot({});
}

// --- files of the wrong shape ----------------------------------------------------------

struct FileCase {
    const char* what;
    const char* file;  // a scene name, or "prefabs/NAME.json" checked on its own
    std::string line;  // the one problem it produces
    bool prefab() const { return std::string(file).rfind("prefabs/", 0) == 0; }
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.what; }

// The expected line names the file that holds the mistake, which need not be the file loaded:
// bad_prefab_name is loaded, but the line points at prefabs/misnamed.json, where name is 5. Some
// legend mistakes are reported at the layout, while the bad rotation is found on the placed object
// and gets its path, /Maze/Lamp_1_2. 1e999 is beyond the largest double, about 1.8e308, so it
// fails as a parse error with line and column, not as a bad field.
const FileCase kMalformedFiles[] = {
    {"legend object named by a number", "bad_legend_name",
     kFix +
         R"(/scenes/bad_legend_name.json: /Maze: layout: legend "K": name: expected string, found 5)"},
    {"legend prefab named by a number", "bad_legend_prefab_name",
     kFix + "/prefabs/misnamed.json: /Maze/misnamed_1_2: name: expected string, found 5"},
    {"legend position not a vec3", "bad_legend_position",
     kFix +
         R"(/scenes/bad_legend_position.json: /Maze: layout: legend "K": position: expected vec3 [x, y, z], found "up")"},
    {"legend rotation not a vec3", "bad_legend_rotation",
     kFix + "/scenes/bad_legend_rotation.json: /Maze/Lamp_1_2: rotation: expected vec3 [x, y, "
            "z], found 90"},
    {"instance of a prefab named by a number", "bad_prefab_name",
     kFix + "/prefabs/misnamed.json: name: expected string, found 5"},
    {"transition from a number", "bad_transition_from",
     kFix + "/scenes/bad_transition_from.json: /Door: Animator.controller: transition 0: from: "
            "expected a state name, found 5"},
    {"number too big for a double", "bad_number",
     kFix + "/scenes/bad_number.json: not valid JSON: line 2, column 43: number overflow "
            "parsing '1e999'"},
    {"prefab named by a number", "prefabs/misnamed.json",
     kFix + "/prefabs/misnamed.json: name: expected string, found 5"},
    {"prefab with a number too big", "prefabs/overflow.json",
     kFix +
         R"(/prefabs/overflow.json: prefab: prefab "prefabs/overflow.json": not valid JSON: line 2, column 35: number overflow parsing '1e999')"},
};

class MalformedFileTest : public LoaderTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(MalformedFileTest, LoadsWithOneProblem) {
    const FileCase& c = GetParam();
    // The prefix of the file picks the entry point: prefabs are loaded on their own, other names
    // are scene names.
    if (c.prefab())
        loader.LoadPrefab(c.file);
    else
        loader.LoadScene(c.file);
    EXPECT_THAT(Lines(), ::testing::ElementsAre(c.line));
}

// `karanlik check` on the file alone: the problem, the tally, exit status 1.
TEST_P(MalformedFileTest, TheCheckerReportsIt) {
    const FileCase& c = GetParam();
    // The folder is quoted for the shell, and stderr is dropped so that out holds the problem and
    // the tally alone.
    const auto run = test_support::RunKaranlik("--content '" + FixtureRoot() + "' check " + c.file +
                                               " 2>/dev/null");
    ASSERT_NE(run.code, -1) << "the checker did not run or did not exit";
    EXPECT_EQ(run.code, 1);
    // The same line as the loader gives in process, then the tally: one file, even where the scene
    // pulled in the prefab that holds the mistake.
    EXPECT_EQ(run.out, c.line + "\n1 problem(s) in 1 file(s) checked\n");
}

INSTANTIATE_TEST_SUITE_P(Files, MalformedFileTest, ::testing::ValuesIn(kMalformedFiles),
                         CaseName<FileCase>);

TEST_F(LoaderTest, AMalformedSceneIsLoggedAndLeavesTheCurrentOne) {
    App app;
    SetContentRoot(FixtureRoot());
    app.SetSceneSource(MakeSceneSource());
    ASSERT_TRUE(app.LoadNow("fixture"));
    for (const FileCase& c : kMalformedFiles) {
        if (c.prefab()) continue;
        Log::ClearHistory();
        EXPECT_FALSE(app.LoadNow(c.file)) << c.what;
        EXPECT_EQ(app.scene()->name(), "fixture") << c.what;
        EXPECT_TRUE(Log::Contains(c.line)) << c.what;
    }
    SetContentRoot({});
}

// A reader that takes a value's type on trust (a game component, a stanza) costs one
// problem at its field, never the game.
TEST_F(LoaderTest, AnUncheckedReadIsOneProblem) {
    struct {
        const char* text;
        const char* line;
    } cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "Careless", "label": 3}]}]})",
         "t.json: /A: Careless.label: unexpected value: type must be string, but is number"},
        {R"({"objects": [{"name": "A", "carelessStanza": [1]}]})",
         "t.json: /A: carelessStanza: unexpected value: type must be string, but is array"},
    };
    for (const auto& c : cases) {
        loader.ClearProblems();
        // Unlike an unresolved reference, this costs the scene: Load gives null, with the one line
        // naming the field or stanza.
        EXPECT_EQ(Load(c.text), nullptr) << c.text;
        EXPECT_THAT(Lines(), ::testing::ElementsAre(c.line));
    }
    loader.ClearProblems();
    EXPECT_EQ(loader.LoadPrefab("prefabs/careless.json"), nullptr);
    EXPECT_THAT(Lines(), ::testing::ElementsAre(kFix + "/prefabs/careless.json: /Careless: "
                                                       "Careless.label: unexpected value: type "
                                                       "must be string, but is number"));
    loader.ClearProblems();
    // The same loader goes on working after three failed loads; nothing of them sticks once the
    // problems are cleared.
    EXPECT_TRUE(Load(R"({"objects": [{"name": "B"}]})"));
    EXPECT_THAT(Lines(), ::testing::IsEmpty());
}

TEST_F(LoaderTest, PrefabChecksOnItsOwn) {
    // A prefab loaded alone becomes a scene of its own with the prefab's root as a top object,
    // hence /Key/Lamp.
    auto s = loader.LoadPrefab("prefabs/key.json");
    ASSERT_THAT(Lines(), ::testing::IsEmpty());
    EXPECT_TRUE(s->Find("/Key/Lamp"));
    loader.LoadPrefab("prefabs/cycle_a.json");
    EXPECT_EQ(loader.problems().size(), 1u);
}

// On its own a prefab cannot see the level around it: what it points at outside itself, and
// what it leaves for the level to fill, are checked in each scene that places it.
TEST_F(LoaderTest, APrefabOnItsOwnLeavesItsOutsideReferencesToTheScenesThatPlaceIt) {
    // Alone, the panel gives one problem, the reference "Missing". Its obj, which points at
    // /Player/Camera, and its empty Needy.must are left for the scene.
    ASSERT_TRUE(loader.LoadPrefab("prefabs/panel.json"));
    EXPECT_THAT(
        Lines(),
        ::testing::ElementsAre(
            kFix + R"(/prefabs/panel.json: /Panel: Probe.text: unresolved reference "Missing")"));

    loader.ClearProblems();
    // Placed in a scene without a player, the same prefab yields all three problems. The two put
    // off before now count, and they are still listed under the prefab's file.
    Load(R"({"objects": [{"name": "Panel", "prefab": "prefabs/panel.json"}]})");
    EXPECT_THAT(
        Lines(),
        ::testing::UnorderedElementsAre(
            kFix +
                R"(/prefabs/panel.json: /Panel: Probe.obj: unresolved reference "/Player/Camera")",
            kFix + R"(/prefabs/panel.json: /Panel: Probe.text: unresolved reference "Missing")",
            kFix + "/prefabs/panel.json: /Panel: Needy.must: required reference left empty"));

    loader.ClearProblems();
    // The scene supplies what was lacking: /Player/Camera exists, and the Needy entry on the
    // instance fills must, so the required reference is no longer empty.
    auto s = Load(R"({"objects": [
        {"name": "Player", "children": [{"name": "Camera"}]},
        {"name": "Panel", "prefab": "prefabs/panel.json",
         "components": [{"type": "Needy", "must": "/Player"}]}]})");
    EXPECT_THAT(
        Lines(),
        ::testing::ElementsAre(
            kFix + R"(/prefabs/panel.json: /Panel: Probe.text: unresolved reference "Missing")"))
        << "its own broken reference stays a problem wherever it is placed";
    EXPECT_EQ(s->Find("/Panel")->GetComponent<Probe>()->obj.get(), s->Find("/Player/Camera"));
}

TEST_F(LoaderTest, RuntimeSetResolvesAgainstTheRunningScene) {
    auto s =
        Load(R"({"objects": [{"name": "A", "components": [{"type": "Probe"}]}, {"name": "B"}]})");
    auto* p = s->Find("/A")->GetComponent<Probe>();
    const ClassInfo* info = Registry::Get().Of(*p);
    // An empty string means success; otherwise the message comes back to the caller, since no
    // loader takes part once the scene is built.
    EXPECT_EQ(SetFieldNow(*p, *info->FindField("obj"), "/B"), "");
    EXPECT_EQ(p->obj.get(), s->Find("/B"));
    EXPECT_EQ(SetFieldNow(*p, *info->FindField("obj"), "/C"), "unresolved reference \"/C\"");
    // The failed set to /C left the earlier reference in place; get gives it back as a path.
    EXPECT_EQ(info->FindField("obj")->get(*p), "/B");
}

}  // namespace

namespace {

TEST(ClosestName, OnlyANameWithinAFewEditsIsSuggested) {
    const std::vector<std::string> names = {"Door", "DoorLock", "FreeCamera", "Collider"};
    // An empty second string means no suggestion. Do is two letters short of Door, and for so
    // short a name that is too far, while a difference in case is not held against a name.
    const std::pair<const char*, const char*> cases[] = {
        {"Dor", "Door"},               // one letter missing
        {"doorlock", "DoorLock"},      // case is no mistake
        {"FreeCmaera", "FreeCamera"},  // two letters swapped count once
        {"Colider", "Collider"},
        {"Window", ""},  // nothing close
        {"Do", ""},      // too short to guess from two edits
    };
    for (auto [wrong, meant] : cases) EXPECT_EQ(eng::ClosestName(wrong, names), meant) << wrong;
    // The text begins with its own separator, so it can be appended to a problem line as it is,
    // and it adds nothing when no name is close.
    EXPECT_EQ(eng::DidYouMean("Dor", names), "; did you mean \"Door\"?");
    EXPECT_EQ(eng::DidYouMean("Window", names), "");
}

}  // namespace
