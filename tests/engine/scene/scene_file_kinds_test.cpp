// A scene or prefab that is not a regular file (a FIFO left in the content, a device) is a
// file the loader cannot read, said at once: opening a FIFO used to hang the game.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "engine/scene/scene_loader.h"
#include "tests/engine/platform/temp_dir.h"
#include "tests/fresh_start.h"

namespace {
namespace fs = std::filesystem;

class SceneFileKinds : public test_support::FreshEngine {};

TEST_F(SceneFileKinds, AFifoSceneOrPrefabIsAnUnreadableFile) {
    TempDir content;
    fs::create_directories(content.path() / "scenes");
    fs::create_directories(content.path() / "prefabs");
    ASSERT_EQ(mkfifo((content.path() / "scenes/stuck.json").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((content.path() / "prefabs/stuck.json").c_str(), 0600), 0);
    std::ofstream(content.path() / "scenes/uses.json")
        << R"({"objects": [{"name": "A", "prefab": "prefabs/stuck.json"}]})";

    eng::SceneLoader loader(content.path());
    EXPECT_EQ(loader.LoadScene("stuck"), nullptr);
    ASSERT_FALSE(loader.problems().empty());
    EXPECT_NE(loader.problems().front().Line().find("cannot read the file"), std::string::npos);

    eng::SceneLoader again(content.path());
    again.LoadScene("uses");
    bool named = false;
    for (const eng::LoadProblem& p : again.problems())
        named =
            named || p.Line().find("prefab \"prefabs/stuck.json\" not found") != std::string::npos;
    EXPECT_TRUE(named);
}

}  // namespace
