/*
 * Exercises the reflection layer on one component, without a scene file. Lamp::Reflect lists
 * fields of many kinds, a static and two handlers; the fixture registers it and puts one Lamp on A
 * and one on B, leaving Plain without. Load finds a field by name, feeds it JSON through a
 * Recorder, runs the work the field put off, and returns the errors. The tests read the results
 * from the Lamp itself or back through the ClassInfo.
 */
#include "engine/scene/reflect.h"

#include <gtest/gtest.h>

#include "engine/core/app.h"

using namespace eng;

namespace {

struct Lamp : Component {
    bool lit = false;
    int32_t count = 0;
    float power = 0;
    std::string mode = "steady";
    std::string label;
    glm::vec3 offset{0};
    Color tint;
    ClipName buzz;
    std::vector<float> levels;
    Ref<Object> target;
    Ref<Transform> pivot;
    Ref<Lamp> partner;
    std::vector<Ref<Object>> spares;
    // Shared by both lamps and changed by a test, so App::Restart has to bring back the 100 it
    // started with.
    inline static float battery = 100;
    int switched = 0;
    float dimmed = -1;
    void Switch() { ++switched; }
    void Dim(float v) { dimmed = v; }
    static void Reflect(Reflector<Lamp>& r) {
        r.field("lit", &Lamp::lit)
            .field("count", &Lamp::count)
            .field("power", &Lamp::power)
            .field("mode", &Lamp::mode, {"steady", "flicker"})
            .field("label", &Lamp::label)
            .field("offset", &Lamp::offset)
            .field("tint", &Lamp::tint)
            .field("buzz", &Lamp::buzz)
            .field("levels", &Lamp::levels)
            .field("target", &Lamp::target)
            .field("pivot", &Lamp::pivot)
            .field("partner", &Lamp::partner)
            .field("spares", &Lamp::spares)
            .statics("battery", &Lamp::battery)
            .handler("Switch", &Lamp::Switch)
            .handler("Dim", &Lamp::Dim);
    }
};

// Collects what a field load reports and postpones. Nothing deferred happens until Finish, so
// errors raised by that work are missing from the list before then.
struct Recorder : FieldContext {
    explicit Recorder(Object& o) : o_(o) {}
    Object& self() override { return o_; }
    void Defer(std::function<void()> f) override { deferred.push_back(std::move(f)); }
    // A leading slash searches from the scene, anything else from the component's own object: on
    // A, /B and ../B name the same object. The path must not be empty, since front() needs a
    // character.
    Object* Resolve(const std::string& path) override {
        return path.front() == '/' ? o_.scene()->Find(path) : o_.Find(path);
    }
    void Error(const std::string& m) override { errors.push_back(m); }
    void Finish() {
        for (auto& f : deferred) f();
        deferred.clear();
    }
    Object& o_;
    std::vector<std::function<void()>> deferred;
    std::vector<std::string> errors;
};

class Reflection : public ::testing::Test {
protected:
    void SetUp() override {
        info = &Registry::Get().Register<Lamp>("Lamp");
        scene = std::make_unique<Scene>("t");
        Object& a = scene->CreateObject("A");
        lamp = static_cast<Lamp*>(Registry::Get().Create("Lamp", a));
        Object& b = scene->CreateObject("B");
        other = static_cast<Lamp*>(Registry::Get().Create("Lamp", b));
        scene->CreateObject("Plain");
    }
    std::vector<std::string> Load(const char* field, const json& value) {
        // A new context per call keeps one field's errors out of the next. Finish has to run
        // before the errors are copied and while the context still exists, because deferred work
        // may use it.
        Recorder ctx(lamp->object());
        info->FindField(field)->load(*lamp, value, ctx);
        ctx.Finish();
        return ctx.errors;
    }
    const ClassInfo* info = nullptr;
    std::unique_ptr<Scene> scene;
    // Both lamps belong to the scene, so these pointers are good only as long as it is.
    Lamp* lamp = nullptr;
    Lamp* other = nullptr;
};

TEST_F(Reflection, ValuesLoadAndReadBack) {
    EXPECT_TRUE(Load("lit", true).empty());
    EXPECT_TRUE(Load("count", 7).empty());
    EXPECT_TRUE(Load("power", 2.5).empty());
    EXPECT_TRUE(Load("mode", "flicker").empty());
    EXPECT_TRUE(Load("offset", json::array({1, 2, 3})).empty());
    EXPECT_TRUE(Load("tint", "#ff000080").empty());
    EXPECT_TRUE(Load("buzz", "flicker_buzz").empty());
    // A whole number is accepted where a float is asked for, here and in offset.
    EXPECT_TRUE(Load("levels", json::array({0.5, 1})).empty());
    EXPECT_TRUE(lamp->lit);
    EXPECT_EQ(lamp->count, 7);
    EXPECT_FLOAT_EQ(lamp->power, 2.5f);
    EXPECT_EQ(lamp->mode, "flicker");
    EXPECT_EQ(lamp->offset, glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(lamp->tint.r, 1.0f);
    // 0x80 is 128, and 128 / 255 is about 0.502, hence the tolerance.
    EXPECT_NEAR(lamp->tint.a, 0.5f, 0.01f);
    EXPECT_EQ(lamp->buzz.name, "flicker_buzz");
    EXPECT_EQ(lamp->levels, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(info->FindField("offset")->get(*lamp), json::array({1.0, 2.0, 3.0}));
}

struct BadValue {
    const char* field;
    json value;
    const char* error;
};

TEST_F(Reflection, WrongValuesSayWhatWasExpected) {
    // Each value must give one error and no follow-ups. 5000000000 is whole but beyond the
    // 2147483647 an int32_t can hold. Elements are counted from 0, so the "x" in [1, "x"] is
    // element 1.
    const BadValue cases[] = {
        {"lit", 1, "expected bool, found 1"},
        {"count", 1.5, "expected int, found 1.5"},
        {"count", 5000000000LL, "expected int, found 5000000000"},
        {"power", "fast", "expected float, found \"fast\""},
        {"mode", "blink", "expected one of \"steady\", \"flicker\", found \"blink\""},
        {"offset", json::array({1, 2}), "expected vec3, found an array"},
        {"tint", "red", "expected colour, found \"red\""},
        {"levels", json::array({1, "x"}), "element 1: expected float, found \"x\""},
        {"target", 3, "expected a path to a Object, found 3"},
        {"target", "/Nowhere", "unresolved reference \"/Nowhere\""},
        {"partner", "/Plain", "\"/Plain\" has no Lamp"},
        {"spares", json::array({"/A", "/Gone"}), "element 1: unresolved reference \"/Gone\""},
    };
    for (const auto& c : cases) {
        const auto errors = Load(c.field, c.value);
        ASSERT_EQ(errors.size(), 1u) << c.field;
        EXPECT_EQ(errors[0], c.error) << c.field;
    }
}

TEST_F(Reflection, ThePathBindsWhatTheFieldTypeAsksFor) {
    EXPECT_TRUE(Load("target", "/B").empty());
    // The pivot field wants a Transform and partner a Lamp, yet both paths name only the object;
    // the field type decides what is taken from it.
    EXPECT_TRUE(Load("pivot", "../B").empty());
    EXPECT_TRUE(Load("partner", "/B").empty());
    // The empty string is a deliberate gap: it gives no error and keeps its place, so /Plain stays
    // at index 2.
    EXPECT_TRUE(Load("spares", json::array({"/B", "", "/Plain"})).empty());
    EXPECT_EQ(lamp->target.get(), &other->object());
    EXPECT_EQ(lamp->pivot.get(), &other->object().transform);
    EXPECT_EQ(lamp->partner.get(), other);
    ASSERT_EQ(lamp->spares.size(), 3u);
    EXPECT_FALSE(lamp->spares[1]);
    EXPECT_EQ(info->FindField("partner")->get(*lamp), "/B");
    EXPECT_EQ(info->FindField("spares")->targets(*lamp)[2], scene->Find("/Plain"));
}

TEST_F(Reflection, HandlersAndStatics) {
    // Both handlers are called the same way, with a number. Switch has no parameter and drops it,
    // while takesFloat marks Dim as one that uses it.
    info->FindHandler("Switch")->call(lamp, 0);
    info->FindHandler("Dim")->call(lamp, 0.25f);
    EXPECT_EQ(lamp->switched, 1);
    EXPECT_FLOAT_EQ(lamp->dimmed, 0.25f);
    EXPECT_TRUE(info->FindHandler("Dim")->takesFloat);
    ASSERT_NE(info->FindStatic("battery"), nullptr);
    EXPECT_TRUE(info->FindStatic("battery")->set(12.0));
    EXPECT_EQ(Lamp::battery, 12.0f);
    // A value of the wrong type is turned down with false.
    EXPECT_FALSE(info->FindStatic("battery")->set("lots"));
    App::Restart();
    EXPECT_EQ(Lamp::battery, 100.0f);
    EXPECT_EQ(info->FindStatic("battery")->get(), 100.0);
}

struct PlainDoor : Component {
    std::string clip;
    static void Reflect(Reflector<PlainDoor>& r) { r.field("clip", &PlainDoor::clip); }
};

TEST_F(Reflection, AFamilySharesOneClassWithARowEach) {
    // This overload takes a function instead of a row; what it writes is already in place when
    // Create returns.
    Registry::Get().RegisterFamily<PlainDoor>("kapi1", [](PlainDoor& d) { d.clip = "creak"; });
    Registry::Get().RegisterFamily<PlainDoor>("kapi2", [](PlainDoor& d) { d.clip = "slam"; });
    auto* d1 = static_cast<PlainDoor*>(Registry::Get().Create("kapi1", *scene->Find("/Plain")));
    auto* d2 = static_cast<PlainDoor*>(Registry::Get().Create("kapi2", *scene->Find("/Plain")));
    EXPECT_EQ(d1->clip, "creak");
    EXPECT_EQ(d2->clip, "slam");
    EXPECT_EQ(d2->typeName(), "kapi2");
    // Both doors sit on one object and share a C++ class, so the lookup has to go by registered
    // name to tell them apart.
    EXPECT_EQ(scene->Find("/Plain")->GetComponent("kapi1"), d1);
    EXPECT_EQ(Registry::Get().Create("nosuch", *scene->Find("/Plain")), nullptr);
}

}  // namespace
