// Ranges declared on reflected fields hold at load and at run time, and a reference may name
// the component of a class given at declaration.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "tests/engine/platform/temp_dir.h"
#include "tests/engine/scene/probe.h"

using namespace eng;

namespace {

// Numbers with every kind of range, and a reference to a component named by its class.
class Rated : public Component {
public:
    // Defaults matter here: a load that names only one field leaves the others at these values,
    // which all lie inside their ranges and so add no problem lines.
    float level = 0.5f;
    // A refused value leaves this default in place, which is why the message for a rate of 0 ends
    // in "kept 4".
    float rate = 4.0f;
    int32_t count = 3;
    std::vector<float> gains{1.0f};
    glm::vec3 extent{1.0f};
    Ref<Component> partner;

    // Each range or unit call applies to the field named just before it in the chain, so moving
    // one changes which field it limits. The third argument of component gives the class to bind,
    // since Ref<Component> alone doesn't say which one.
    static void Reflect(Reflector<Rated>& r) {
        r.field("level", &Rated::level)
            .range(0, 1)
            .field("rate", &Rated::rate)
            .above(0)
            .unit("m/s")
            .field("count", &Rated::count)
            .range(1, 10)
            .field("gains", &Rated::gains)
            .atLeast(0)
            .field("extent", &Rated::extent)
            .atLeast(0)
            .unit("m")
            .component("partner", &Rated::partner, "AudioSource")
            .optional();
    }
};

class RangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterProbes();
        Registry::Get().Register<Rated>("Rated");
    }
    // The fields text is spliced in straight after the type, so it must be empty or begin with a
    // comma, as in `, "level": 1.25`. Each call replaces the scene, so a Rated pointer from an
    // earlier call must not be used afterwards. Returns null when the load gives no scene.
    Rated* Load(const std::string& fields) {
        scene = loader.LoadText(
            R"({"objects": [{"name": "R", "components": [{"type": "Rated")" + fields + "}]}, " +
                R"({"name": "Speaker", "components": [{"type": "AudioSource"}]},)" +
                R"({"name": "Mute"}]})",
            "t.json", "t");
        return scene ? scene->Find("/R")->GetComponent<Rated>() : nullptr;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (auto& p : loader.problems()) out.push_back(p.Line());
        return out;
    }
    // Declared before the scene, so the scene is destroyed first. Its problems are read after each
    // load, and the tests clear them once a load has reported something.
    SceneLoader loader{FixtureRoot()};
    std::unique_ptr<Scene> scene;
};

TEST_F(RangeTest, AValueOutsideIsReportedAndClampedOrRefusedWhereTheRangeExcludesItsEnd) {
    struct Case {
        const char* fields;
        const char* line;
        // Each case checks a different field, so it brings its own test of the loaded component.
        std::function<bool(const Rated&)> holds;
    };
    const Case cases[] = {
        {R"(, "level": 1.25)",
         "t.json: /R: Rated.level: 1.25 is out of range (0 to 1); clamped to 1",
         [](const Rated& r) { return r.level == 1.0f; }},
        {R"(, "level": -3)", "t.json: /R: Rated.level: -3 is out of range (0 to 1); clamped to 0",
         [](const Rated& r) { return r.level == 0.0f; }},
        {R"(, "rate": 0)", "t.json: /R: Rated.rate: 0 is out of range (above 0); kept 4",
         [](const Rated& r) { return r.rate == 4.0f; }},
        {R"(, "count": 12)", "t.json: /R: Rated.count: 12 is out of range (1 to 10); clamped to 10",
         [](const Rated& r) { return r.count == 10; }},
        {R"(, "gains": [0.5, -1, 2])",
         "t.json: /R: Rated.gains: -1 is out of range (at least 0); clamped to [0.5, 0, 2]",
         [](const Rated& r) {
             // Only the offending element changes: [0.5, -1, 2] becomes [0.5, 0, 2]. The message
             // quotes the bad element first and then the whole corrected list.
             return r.gains == std::vector<float>{0.5f, 0.0f, 2.0f};
         }},
        {R"(, "extent": [1, -2, 3])",
         "t.json: /R: Rated.extent: -2 is out of range (at least 0); clamped to [1, 0, 3]",
         [](const Rated& r) { return r.extent == glm::vec3(1, 0, 3); }},
    };
    for (const Case& c : cases) {
        loader.ClearProblems();
        const Rated* r = Load(c.fields);
        ASSERT_TRUE(r) << c.fields;
        // Exactly one line is expected, so this also checks that the fields left out, the optional
        // partner among them, are not reported.
        EXPECT_THAT(Lines(), ::testing::ElementsAre(c.line)) << c.fields;
        // Stops the test before the index below if the list is empty, as the expectation above
        // would let it carry on.
        ASSERT_EQ(loader.problems().size(), 1u);
        // Holds for a refused value as well as a clamped one: keeping the default also counts as a
        // correction.
        EXPECT_TRUE(loader.problems()[0].corrected) << "the scene still runs: " << c.fields;
        EXPECT_TRUE(c.holds(*r)) << c.fields;
    }
    loader.ClearProblems();
    // Level sits on its upper end, count on its lower, and gains and extent on 0. Rate needs 0.01
    // because "above 0" leaves out 0 itself.
    Load(R"(, "level": 1, "rate": 0.01, "count": 1, "gains": [0], "extent": [0, 0, 0])");
    EXPECT_THAT(Lines(), ::testing::IsEmpty()) << "the ends of a range are inside it";
    // A value of the wrong type is reported as such, with no range or clamping text. The load
    // before it reported nothing, so there is nothing to clear.
    Load(R"(, "level": "loud")");
    EXPECT_THAT(Lines(),
                ::testing::ElementsAre(R"(t.json: /R: Rated.level: expected float, found "loud")"));
}

TEST_F(RangeTest, ARunTimeSetOutsideTheRangeIsAnErrorAndClamped) {
    Rated* r = Load("");
    ASSERT_TRUE(r);
    const FieldInfo* level = Registry::Get().Find("Rated")->FindField("level");
    // The returned text has no file or object prefix, unlike a load problem, and is empty when the
    // value was accepted. A value outside is still written, after clamping: 7 is stored as 1.
    EXPECT_EQ(SetFieldNow(*r, *level, 7), "7 is out of range (0 to 1); clamped to 1");
    EXPECT_EQ(r->level, 1.0f);
    EXPECT_EQ(SetFieldNow(*r, *level, 0.25), "");
    EXPECT_EQ(r->level, 0.25f);
}

TEST_F(RangeTest, AComponentReferenceBindsTheNamedClassOnTheObjectItsPathNames) {
    Rated* r = Load(R"(, "partner": "/Speaker")");
    ASSERT_TRUE(r);
    EXPECT_THAT(Lines(), ::testing::IsEmpty());
    // The speaker comes after R in the text, so this also shows that a reference may point forward
    // to a later object.
    EXPECT_EQ(r->partner.get(), scene->Find("/Speaker")->GetComponent("AudioSource"));
    const ClassInfo& info = *Registry::Get().Find("Rated");
    EXPECT_EQ(info.FindField("partner")->typeName, "ref AudioSource");
    // Reading the field back gives the object's path, not the component's class.
    EXPECT_EQ(info.FindField("partner")->get(*r), "/Speaker");

    // The object exists but has no components, so the message names the missing class. An unknown
    // path gets a different message, below. From here r belongs to a scene that has been replaced.
    Load(R"(, "partner": "/Mute")");
    EXPECT_THAT(Lines(),
                ::testing::ElementsAre(R"(t.json: /R: Rated.partner: "/Mute" has no AudioSource)"));
    loader.ClearProblems();
    Load(R"(, "partner": "/Nobody")");
    EXPECT_THAT(Lines(), ::testing::ElementsAre(
                             R"(t.json: /R: Rated.partner: unresolved reference "/Nobody")"));
    loader.ClearProblems();
    Load(R"(, "partner": 3)");
    EXPECT_THAT(Lines(),
                ::testing::ElementsAre(
                    "t.json: /R: Rated.partner: expected a path to a AudioSource, found 3"));
}

// The game loads a scene with a corrected value and says so; only other problems refuse it.
TEST_F(RangeTest, TheGameRunsASceneWithACorrectedValueAndLogsAWarning) {
    TempDir root;
    std::filesystem::create_directories(root / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the scene is loaded.
    std::ofstream(root / "scenes" / "agent.json")
        << R"({"objects": [{"name": "A", "components": [{"type": "NavAgent", "acceleration": 0}]}]})";
    // The content root is shared by the whole process. It is put back before the first assertion,
    // so a failure can't leave later tests pointing at the temporary directory.
    const auto before = ContentRoot();
    SetContentRoot(root.path());
    // Without this, entries from earlier tests could satisfy the search or add to the error count
    // below.
    Log::ClearHistory();
    std::string error;
    auto loaded = MakeSceneSource()("agent", error);
    SetContentRoot(before);
    ASSERT_TRUE(loaded) << error;
    EXPECT_TRUE(Log::Contains("/A: NavAgent.acceleration: 0 is out of range (above 0); kept 8"));
    EXPECT_EQ(Log::CountErrors(), 0);
}

}  // namespace
