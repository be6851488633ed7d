/*
 * Feeds the loader content that is easy to write but too large to build, and checks that each
 * piece ends as one problem instead of exhausting the process. The first test makes its JSON text
 * in memory; the second writes families of prefab files into a temporary folder. Each input is
 * sized to stay within the other limits tested here, so the one it is meant for is what stops it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/scene/scene_loader.h"
#include "tests/engine/platform/temp_dir.h"

using namespace eng;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

// What asks for more than the engine gives is one problem, found before the stack, memory or
// time run out.
struct LimitCase {
    const char* what;
    std::string text;
    std::string line;
};

TEST(LoaderLimits, ContentPastALimitIsOneProblem) {
    // Each copy opens an object and an array, so 10000 copies nest 20000 levels, far past the 256
    // allowed.
    const std::string children = Repeat(R"({"name": "A", "children": [)", 10000);
    const std::string arrays = Repeat("[", 50000);
    // 2000 rows of 2000 characters are 4000000 cells against a limit of 250000.
    const std::string row = "\"" + std::string(2000, '.') + "\",";
    std::string rows = Repeat(row, 2000);
    // JSON allows no comma after the last element.
    rows.pop_back();
    // 500 rows of 500 characters are exactly 250000 cells, which the cell limit still lets
    // through. Wall and floor alternate, so no two neighbours in a row merge into one block, and
    // the grid asks for 250000 blocks where 100000 objects are allowed.
    std::string checkered = Repeat("\"" + Repeat("#.", 250) + "\",", 500);
    checkered.pop_back();
    const LimitCase cases[] = {
        {"objects 10,000 deep", R"({"objects": [)" + children + Repeat("]}", 10000) + "]}",
         "t.json: arrays and objects nested more than 256 deep"},
        {"a collider array 50,000 deep",
         R"({"objects": [{"name": "A", "collider": {"type": "box", "size": )" + arrays +
             Repeat("]", 50000) + "}}]}",
         "t.json: arrays and objects nested more than 256 deep"},
        {"a layout of 2,000 x 2,000 cells",
         R"({"objects": [{"name": "Maze", "layout": {"rows": [)" + rows + "]}}]}",
         "t.json: /Maze: layout: rows: 2000 rows of up to 2000 cells; at most 250000 cells are "
         "supported in one layout"},
        {"a layout of 250,000 blocks",
         R"({"objects": [{"name": "Maze", "layout": {"rows": [)" + checkered + "]}}]}",
         "t.json: /Maze: layout: rows: the layout makes 250000 walls, floors and objects; with the "
         "rest of the scene that is more than 100000 objects"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        SceneLoader loader(".");
        loader.LoadText(c.text, "t.json", "t");
        std::vector<std::string> lines;
        for (auto& p : loader.problems()) lines.push_back(p.Line());
        EXPECT_THAT(lines, ElementsAre(c.line));
    }
}

// Prefabs placing prefabs: two of the next one each, 22 deep, would make 2^22 objects; one
// inside the next, 40 deep, would take the stack further than any piece of a level needs.
TEST(LoaderLimits, PrefabsThatMultiplyOrNestTooDeepAreRefused) {
    TempDir root;
    std::filesystem::create_directory(root / "prefabs");
    const auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the loader reads it.
        std::ofstream(root / "prefabs" / name) << text;
    };
    // At 22 deep the fan stays inside the nesting limit of 32, so the object count has to stop it.
    for (int i = 0; i < 22; ++i) {
        const std::string next = "prefabs/fan" + std::to_string(i + 1) + ".json";
        write("fan" + std::to_string(i) + ".json",
              R"({"name": "F", "children": [{"name": "A", "prefab": ")" + next +
                  R"("}, {"name": "B", "prefab": ")" + next + R"("}]})");
    }
    write("fan22.json", R"({"name": "Leaf"})");
    // The chain adds one object per file, about 40 in all, so only its depth can trip a limit.
    for (int i = 0; i < 40; ++i)
        write("chain" + std::to_string(i) + ".json",
              R"({"name": "C", "children": [{"prefab": "prefabs/chain)" + std::to_string(i + 1) +
                  R"(.json"}]})");
    write("chain40.json", R"({"name": "End"})");

    SceneLoader loader(root.path());
    EXPECT_EQ(loader.LoadText(R"({"objects": [{"prefab": "prefabs/fan0.json"}]})", "t.json", "t"),
              nullptr);
    ASSERT_EQ(loader.problems().size(), 1u);
    EXPECT_EQ(loader.problems()[0].Line(),
              "t.json: the scene makes more than 100000 objects (with its layouts and prefabs); "
              "it was not built further");

    // The loader is used again, so the fan's problem is removed before the next count.
    loader.ClearProblems();
    loader.LoadText(R"({"objects": [{"prefab": "prefabs/chain0.json"}]})", "t.json", "t");
    ASSERT_EQ(loader.problems().size(), 1u);
    EXPECT_THAT(loader.problems()[0].Line(),
                HasSubstr("prefab: prefabs placed inside each other more than 32 deep"));
}

}  // namespace
