// `check --positions` names the line and column of the value each problem is about, in the
// file that holds it: the scene's, or the prefab's it places.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/engine/platform/temp_dir.h"
#include "tests/test_support.h"

namespace {

// Ten planted mistakes, one of them in a prefab and one behind a comment.
constexpr const char* kPlantedScene = R"({"format": 2,
 "settings": {"wind": 3},
 "objects": [
  {"name": "A", "tag": 5},
  {"name": "B", "colour": "#fff"},
  {"name": "C", "components": [{"type": "Porbe"}]},
  {"name": "D", "components": [{"type": "NavAgent", "speed": -4}]},
  {"name": "E", "components": [{"type": "Button", "onClick": ["/Nowhere:Button.Click"]}]},
  {"name": "F", "prefab": "prefabs/crate.json"},
  // a comment with "quotes" and [brackets] {}
  {"name": "G", "active": "yes"}
 ],
 "extra": true}
)";
constexpr const char* kPrefab = R"({"name": "Crate",
 "components": [{"type": "NavAgent", "sped": 1}]}
)";

// Builds a small content root with the planted scene and its prefab, runs the check on it and
// looks for each expected report in the output.
TEST(CheckPositions, EveryPlantedMistakeNamesItsLineAndColumn) {
    TempDir root;
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "prefabs");
    std::filesystem::copy_file(
        std::string(KARANLIK_SOURCE_DIR) + "/tests/fixtures/scenes/sounds.json",
        root / "sounds.json");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // program reads it.
    std::ofstream(root / "scenes" / "planted.json") << kPlantedScene;
    std::ofstream(root / "prefabs" / "crate.json") << kPrefab;
    const std::string scene = (root / "scenes" / "planted.json").generic_string();
    const std::string prefab = (root / "prefabs" / "crate.json").generic_string();
    const auto run = test_support::RunKaranlik("--content '" + root.path().string() +
                                               "' check --positions 2>/dev/null");
    EXPECT_EQ(run.code, 1);
    const std::string expected[] = {
        scene + ":1:12: format: unknown format 2; 1 is known",
        scene + ":2:23: settings.wind: unknown setting \"wind\"",
        scene + ":4:24: /A: tag: expected string, found 5",
        scene + ":5:27: /B: colour: unknown key \"colour\"",
        scene + ":6:32: /C: Porbe: unknown component type \"Porbe\"",
        scene + ":7:62: /D: NavAgent.speed: -4 is out of range (at least 0); clamped to 0",
        scene +
            ":8:62: /E: Button.onClick: binding /Nowhere:Button.Click: unresolved "
            "reference \"/Nowhere\"",
        prefab +
            ":2:46: /F: NavAgent.sped: unknown field \"sped\" of NavAgent; did you mean "
            "\"speed\"?",
        scene + ":11:27: /G: active: expected bool, found \"yes\"",
        scene + ":13:11: extra: unknown key \"extra\"",
    };
    // Each report is searched for on its own, so their order does not matter and further output
    // does not fail the test. The added newline makes the end of the message match exactly.
    for (const std::string& line : expected)
        EXPECT_NE(run.out.find(line + "\n"), std::string::npos) << line << "\nin\n" << run.out;
}

TEST(CheckPositions, ASyntaxErrorIsPlacedWhereTheParserStopped) {
    TempDir root;
    std::filesystem::create_directories(root / "scenes");
    std::ofstream(root / "scenes" / "broken.json") << "{\"objects\": [\n  {\"name\": }\n]}\n";
    const auto run = test_support::RunKaranlik("--content '" + root.path().string() +
                                               "' check --positions 2>/dev/null");
    EXPECT_EQ(run.code, 1);
    // A search from the back limited to position 0 tests for a prefix: the report must open the
    // output, and whatever follows it is free.
    EXPECT_EQ(run.out.rfind((root / "scenes" / "broken.json").generic_string() +
                                ":2:12: not valid JSON: line 2, column 12",
                            0),
              0u)
        << run.out;
}

TEST(CheckPositions, AByteOrderMarkTakesNoColumn) {
    TempDir root;
    std::filesystem::create_directories(root / "scenes");
    // The file starts with the three-byte UTF-8 mark. The 5 is expected at column 24, as for the
    // same object in the planted scene.
    std::ofstream(root / "scenes" / "marked.json")
        << "\xEF\xBB\xBF{\"objects\": [\n  {\"name\": \"A\", \"tag\": 5}]}\n";
    const auto run = test_support::RunKaranlik("--content '" + root.path().string() +
                                               "' check --positions marked 2>/dev/null");
    EXPECT_NE(run.out.find((root / "scenes" / "marked.json").generic_string() +
                           ":2:24: /A: tag: expected string, found 5\n"),
              std::string::npos)
        << run.out;
}

}  // namespace
