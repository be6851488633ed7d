#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/scene/scene_loader.h"
#include "tests/engine/platform/temp_dir.h"
#include "tests/test_support.h"

namespace {
namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Takes `field` off every component of type `type` in the scene file.
void Drop(nlohmann::json& node, const std::string& type, const std::string& field) {
    if (node.is_object()) {
        if (node.value("type", "") == type) node.erase(field);
        for (auto& [k, v] : node.items()) Drop(v, type, field);
    } else if (node.is_array()) {
        for (auto& v : node) Drop(v, type, field);
    }
}

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A copy of the maze whose flashlight HUD forgot its percentage text: the checker names the
// empty field and fails; the game still plays the level and names the field once, however
// many frames the flashlight runs.
TEST(MissingReference, TheCheckerNamesItAndTheGameLogsItOnce) {
    TempDir dir;
    const fs::path content = dir / "content";
    fs::copy(eng::ContentRoot(), content, fs::copy_options::recursive);
    const fs::path scene = content / "scenes" / "labirent.json";
    nlohmann::json j;
    {
        std::ifstream in(scene);
        j = nlohmann::json::parse(in, nullptr, true, true);
    }
    Drop(j, "FenerSc", "fenerfloat");
    std::ofstream(scene) << j.dump(1);

    const std::string root = "--content '" + content.string() + "' ";
    const auto check = test_support::RunKaranlik(root + "check labirent 2>&1");
    EXPECT_EQ(check.code, 1);
    EXPECT_THAT(check.out, HasSubstr("labirent.json: "));
    EXPECT_THAT(check.out, HasSubstr(": FenerSc.fenerfloat: required reference left empty"));
    EXPECT_EQ(Count(check.out, "\n"), 2) << check.out;  // the problem and the summary

    const fs::path script = dir / "walk.play";
    std::ofstream(script) << "scene labirent\nwait 3\nexpect scene labirent\n";
    const auto run = test_support::RunKaranlik(root + "--data-dir '" + (dir / "data").string() +
                                               "' run --log '" + script.string() + "' 2>&1");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(Count(run.out, "FenerSc.fenerfloat"), 1) << run.out;
}

// Every level ships now, so a level whose scene file is missing is shown on a copy of the
// content without the first cave: its button gives the menu back.
TEST(MissingScene, ALevelWhoseSceneIsMissingGivesTheMenuBack) {
    TempDir dir;
    const fs::path content = dir / "content";
    fs::copy(eng::ContentRoot(), content, fs::copy_options::recursive);
    fs::remove(content / "scenes" / "magara.json");
    const fs::path script = dir / "missing.play";
    std::ofstream(script) << R"(fresh
frames 1
click /Canvas/dilSecme/Lang0
call @menu menu.level2
expect active @menu.loading
wait 2.1
expect log "cannot load scene \"magara\""
expect scene menu
expect hidden @menu.loading
click /Canvas/menus/Settings
expect active @menu.settings
)";
    const auto run =
        test_support::RunKaranlik("--content '" + content.string() + "' --data-dir '" +
                                  (dir / "data").string() + "' run '" + script.string() + "' 2>&1");
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_THAT(run.out, HasSubstr("5 passed, 0 failed")) << run.out;
}

}  // namespace
