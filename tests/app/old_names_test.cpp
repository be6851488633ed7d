// The project's own components were renamed in English; content written with their first
// names keeps working everywhere a component is named, and `karanlik check` says what each
// old name is now without failing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/platform/temp_dir.h"
#include "tests/test_support.h"

namespace {

struct Renamed {
    const char* what;
    const char* old;
    const char* now;
    // What the component needs on its object: the stanzas and components before it, and its
    // references, all to the object itself or a child of it.
    const char* object;
    const char* refs;
    const char* field;  // a number the scene sets; the prefab's instance overrides it
    const char* value;
    const char* overridden;
    const char* statics;  // an `expect static` line by the old name; "" when it has none
};

const Renamed kRenamed[] = {
    {"heartbeat", "KalpAtisi", "Heartbeat", R"("components": [{"type": "AudioSource"},)",
     R"("kaynak": ".")", "uzak", "25", "30", ""},
    {"footsteps", "AyakSesleri", "Footsteps",
     R"("body": {"kinematic": true}, "components": [{"type": "AudioSource"},)",
     R"("kaynak": ".", "karakter": ".")", "adim", "1.8", "2.5", ""},
    {"creature sounds", "YaratikSesleri", "CreatureSounds",
     R"("components": [{"type": "AudioSource"},)", R"("kaynak": ".")", "adim", "1.6", "2", ""},
    {"captions", "Altyazilar", "Captions",
     R"("children": [{"name": "Line", "components": [{"type": "Text"}]}], "components": [)",
     R"("satirlar": ["Line"])", "sure", "4", "6", "expect static Altyazilar.acik 0"},
};

class OldName : public ::testing::TestWithParam<Renamed> {
protected:
    // A scene with the component under its old name (/Thing) and a prefab instance (/Placed)
    // whose prefab names it by the new name and whose override names it by the old one.
    void SetUp() override {
        const Renamed& r = GetParam();
        std::filesystem::create_directories(root_ / "scenes");
        std::filesystem::create_directories(root_ / "prefabs");
        std::filesystem::copy_file(
            std::string(KARANLIK_SOURCE_DIR) + "/tests/fixtures/sound/sounds.json",
            root_ / "sounds.json");
        const auto component = [&](const std::string& type, const std::string& more) {
            return std::string(R"({"type": ")") + type + "\", " + r.refs + more + "}";
        };
        std::ofstream(root_ / "prefabs" / "piece.json")
            << R"({"name": "Placed", )" << r.object << component(r.now, "") << "]}";
        std::ofstream(root_ / "scenes" / "names.json")
            << R"({"objects": [{"name": "Eye", "components": [{"type": "Camera"}]},)"
            << R"({"name": "Thing", )" << r.object
            << component(r.old, std::string(", \"") + r.field + "\": " + r.value) << "]},"
            << R"({"name": "Placed", "prefab": "prefabs/piece.json", "components": [{"type": ")"
            << r.old << "\", \"" << r.field << "\": " << r.overridden << "}]}]}";
    }
    std::string Karanlik(const std::string& args) {
        last_ = test_support::RunKaranlik("--content '" + root_.path().string() + "' " + args +
                                          " 2>&1");
        return last_.out;
    }
    int code() const { return last_.code; }
    std::string file(const char* scene) const {
        return (root_ / "scenes" / scene).generic_string();
    }

    TempDir root_;
    test_support::BinaryRun last_{-1, ""};
};

// Made from the old name in a scene and in a prefab override, the component is the new one:
// a play script reads it by either name, by object, by selector and its statics by class.
TEST_P(OldName, AScenePlayScriptAndPrefabOverrideFindTheRenamedComponent) {
    const Renamed& r = GetParam();
    const std::string old = r.old, now = r.now, field = r.field;
    std::ofstream(root_ / "names.play")
        << "scene names\nframes 2\n"
        << "expect field /Thing " << old << "." << field << " " << r.value << "\n"
        << "expect field /Thing " << now << "." << field << " " << r.value << "\n"
        << "expect field /Placed " << old << "." << field << " " << r.overridden << "\n"
        << "expect field /Placed " << now << "." << field << " " << r.overridden << "\n"
        << "expect field @" << old << "#2 " << now << "." << field << " " << r.overridden << "\n"
        << "expect count @" << now << " 2\n"
        << r.statics << "\n";
    const std::string out = Karanlik("run '" + (root_ / "names.play").string() + "'");
    EXPECT_EQ(code(), 0) << out;
    EXPECT_NE(out.find(" 0 failed"), std::string::npos) << out;
}

// `check` names each use of the old name, where it is written, and still passes: the prefab
// written with the new name has none.
TEST_P(OldName, CheckNamesEachUseAndPasses) {
    const Renamed& r = GetParam();
    const std::string said = std::string(r.old) + " is the old name of " + r.now + "\n";
    EXPECT_EQ(Karanlik("check"), file("names.json") + ": /Thing: " + said + file("names.json") +
                                     ": /Placed: " + said +
                                     "content OK: 2 file(s) checked, 2 old name(s) to rename\n");
    EXPECT_EQ(code(), 0);
}

// `components OLD` shows the new class whole, after saying what the old name is now; the new
// class lists its old name, and the full list has no entry of the old name's own.
TEST_P(OldName, ComponentsShowsTheNewClassByEitherName) {
    const Renamed& r = GetParam();
    const std::string byNew = Karanlik(std::string("components ") + r.now);
    EXPECT_EQ(code(), 0) << byNew;
    EXPECT_EQ(byNew.rfind(std::string(r.now) + "\n  old name " + r.old + "\n", 0), 0u) << byNew;
    EXPECT_NE(byNew.find(std::string("  field    ") + r.field + " "), std::string::npos) << byNew;
    EXPECT_EQ(Karanlik(std::string("components ") + r.old),
              std::string(r.old) + " is the old name of " + r.now + "\n" + byNew);
    EXPECT_EQ(code(), 0);
    const std::string all = Karanlik("components");
    EXPECT_NE(all.find(std::string("\n") + r.now + "\n"), std::string::npos);
    EXPECT_EQ(all.find(std::string("\n") + r.old + "\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Renamed, OldName, ::testing::ValuesIn(kRenamed),
                         test_support::CaseName<Renamed>);

}  // namespace
