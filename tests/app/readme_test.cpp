// content/README.md is the level designer's manual: its play-script command list must be the
// runner's own, and its sample scene must pass the checker.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "app/script.h"
#include "engine/scene/scene_loader.h"
#include "tests/test_support.h"

namespace {

std::string Readme() {
    std::ifstream in(eng::ContentRoot() / "README.md");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every "- `SYNTAX` — doc" line under a "**Group.**" line of the play-script section, as
// "Group: SYNTAX — doc".
std::vector<std::string> DocumentedCommands(const std::string& readme) {
    std::vector<std::string> out;
    std::istringstream in(readme.substr(readme.find("\n# Play scripts")));
    std::string line, group;
    while (std::getline(in, line)) {
        if (line.size() > 5 && line.rfind("**", 0) == 0 && line.substr(line.size() - 3) == ".**")
            group = line.substr(2, line.size() - 5);
        else if (line.rfind("- `", 0) == 0) {
            const size_t close = line.find('`', 3);
            // A line of another shape is kept whole, so the comparison shows it.
            const std::string dash = " — ";
            if (close == std::string::npos || line.compare(close + 1, dash.size(), dash) != 0)
                out.push_back(group + ": " + line);
            else
                out.push_back(group + ": " + line.substr(3, close - 3) + dash +
                              line.substr(close + 1 + dash.size()));
        }
    }
    return out;
}

TEST(Readme, ListsThePlayScriptCommandsAsTheRunnerHasThem) {
    std::vector<std::string> table;
    for (const karanlik::CommandSpec& c : karanlik::ScriptCommands())
        table.push_back(c.group + ": " + c.Syntax() + " — " + c.doc);
    const std::string readme = Readme();
    ASSERT_NE(readme.find("\n# Play scripts"), std::string::npos);
    EXPECT_EQ(DocumentedCommands(readme), table);
}

TEST(Readme, TheSampleSceneIsSoundContent) {
    const std::string readme = Readme();
    const size_t start = readme.find("```json\n", readme.find("## A scene"));
    ASSERT_NE(start, std::string::npos);
    const size_t body = start + 8;
    const std::string sample = readme.substr(body, readme.find("```", body) - body);
    const auto file = std::filesystem::temp_directory_path() /
                      ("karanlik-readme-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << sample;
    const auto run = test_support::RunKaranlik("check '" + file.string() + "'");
    std::filesystem::remove(file);
    EXPECT_EQ(run.out, "content OK: 1 file(s) checked\n");
    EXPECT_EQ(run.code, 0);
}

}  // namespace
