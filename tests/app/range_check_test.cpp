// Every rule a scene can break on a number field (a speed that must move, a volume within 0
// to 1, a step that has a length) is declared on the field, and `karanlik check` reports a
// planted value past it: file, object, Type.field, the value and the allowed range.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/platform/temp_dir.h"
#include "tests/test_support.h"

namespace {

struct Planted {
    const char* object;  // one object of the fixture scene, holding the bad value
    const char* line;    // what check says of it, after the scene file's path
};

// One object per rule. The sound objects name their source and body so that only the planted
// value is wrong with them.
const Planted kPlanted[] = {
    {R"({"name": "Radio", "components": [{"type": "AudioSource", "volume": 1.5}]})",
     "/Radio: AudioSource.volume: 1.5 is out of range (0 to 1); clamped to 1"},
    {R"({"name": "Bar", "components": [{"type": "Image", "fillAmount": -0.5}]})",
     "/Bar: Image.fillAmount: -0.5 is out of range (0 to 1); clamped to 0"},
    {R"({"name": "Static", "components": [{"type": "GlitchOverlay", "strength": 2}]})",
     "/Static: GlitchOverlay.strength: 2 is out of range (0 to 1); clamped to 1"},
    {R"({"name": "Clock", "components": [{"type": "AnalogClock", "speed": -2}]})",
     "/Clock: AnalogClock.speed: -2 is out of range (at least 0); clamped to 0"},
    {R"({"name": "Watch", "components": [{"type": "DigitalClock", "speed": -1}]})",
     "/Watch: DigitalClock.speed: -1 is out of range (at least 0); clamped to 0"},
    {R"({"name": "Slow", "components": [{"type": "NavAgent", "speed": -1}]})",
     "/Slow: NavAgent.speed: -1 is out of range (at least 0); clamped to 0"},
    {R"({"name": "Stuck", "components": [{"type": "NavAgent", "acceleration": 0}]})",
     "/Stuck: NavAgent.acceleration: 0 is out of range (above 0); kept 8"},
    {R"({"name": "Near", "components": [{"type": "NavAgent", "stoppingDistance": -0.5}]})",
     "/Near: NavAgent.stoppingDistance: -0.5 is out of range (at least 0); clamped to 0"},
    {R"({"name": "Eye", "components": [{"type": "Camera", "shakeMetres": -0.1}]})",
     "/Eye: Camera.shakeMetres: -0.1 is out of range (at least 0); clamped to 0"},
    {R"({"name": "Eye2", "components": [{"type": "Camera", "shakeDegrees": -3}]})",
     "/Eye2: Camera.shakeDegrees: -3 is out of range (at least 0); clamped to 0"},
    {R"({"name": "Fly", "components": [{"type": "FreeCamera", "speed": 0}]})",
     "/Fly: FreeCamera.speed: 0 is out of range (above 0); kept 6"},
    {R"({"name": "Steps", "body": {"kinematic": true}, "components": [{"type": "AudioSource"},
         {"type": "AyakSesleri", "kaynak": "/Steps", "karakter": "/Steps", "adim": -1}]})",
     "/Steps: AyakSesleri.adim: -1 is out of range (above 0); kept 1.8"},
    {R"({"name": "Creature", "components": [{"type": "AudioSource"},
         {"type": "YaratikSesleri", "kaynak": "/Creature", "adim": 0}]})",
     "/Creature: YaratikSesleri.adim: 0 is out of range (above 0); kept 1.6"},
    {R"({"name": "Maze", "layout": {"cell": 0, "rows": ["."]}})",
     "/Maze: layout: cell: 0 is out of range (above 0); kept 2"},
    {R"({"name": "Maze2", "layout": {"wallHeight": -3, "rows": ["#"]}})",
     "/Maze2: layout: wallHeight: -3 is out of range (above 0); kept 3"},
    {R"({"name": "Door", "components": [{"type": "Animation", "clips":
         [{"name": "open", "duration": 0, "rotation": [[0, 0, 0, 0]]}]}]})",
     "/Door: Animation.clips: clip 0: duration: expected seconds > 0"},
    {R"({"name": "Crate", "collider": {"type": "box", "size": [1, -1, 1]}})",
     "/Crate: collider: collider.size: expected [x, y, z] of numbers >= 0, found [1,-1,1]"},
    {R"({"name": "Pole", "collider": {"type": "capsule", "radius": 0, "height": 2}})",
     "/Pole: collider: collider.radius: expected a number > 0, found 0"},
};

// A content folder with the fixtures' clip table, to write scenes and prefabs into.
void MakeContent(const TempDir& root) {
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs");
    std::filesystem::copy_file(
        std::string(KARANLIK_SOURCE_DIR) + "/tests/fixtures/scenes/sounds.json",
        root / "sounds.json");
}

// What `karanlik check` prints over the content folder.
test_support::BinaryRun Check(const TempDir& root) {
    return test_support::RunKaranlik("--content '" + root.path().string() + "' check 2>/dev/null");
}

TEST(RangeCheck, EveryPlantedValuePastItsFieldsRuleIsReported) {
    TempDir root;
    MakeContent(root);
    std::string objects;
    for (const Planted& p : kPlanted)
        objects += (objects.empty() ? "" : ",\n") + std::string(p.object);
    std::ofstream(root / "scenes" / "planted.json")
        << R"({"objects": [{"name": "Floor", "collider": {"type": "box", "size": [10, 1, 10]}},)"
        << objects << "]}";
    const auto run = Check(root);
    EXPECT_EQ(run.code, 1);
    const std::string file = (root / "scenes" / "planted.json").generic_string();
    for (const Planted& p : kPlanted)
        EXPECT_NE(run.out.find(file + ": " + p.line + "\n"), std::string::npos)
            << p.line << "\nin\n"
            << run.out;
}

// A prefab's value is the prefab's to get right; an instance's override is its scene's.
TEST(RangeCheck, AnOverrideOutOfRangeIsReportedInTheSceneThatWritesIt) {
    TempDir root;
    MakeContent(root);
    std::ofstream(root / "prefabs" / "walker.json")
        << R"({"name": "Walker", "components": [{"type": "NavAgent", "speed": 2}]})";
    std::ofstream(root / "scenes" / "level.json")
        << R"({"objects": [{"name": "W", "prefab": "prefabs/walker.json",
                            "components": [{"type": "NavAgent", "speed": -4}]}]})";
    const auto run = Check(root);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, (root / "scenes" / "level.json").generic_string() +
                           ": /W: NavAgent.speed: -4 is out of range (at least 0); clamped to 0\n"
                           "1 problem(s) in 2 file(s) checked\n");
}

}  // namespace
