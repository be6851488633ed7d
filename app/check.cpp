#include "app/check.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/setup.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/scene/scene_loader.h"

namespace karanlik {
namespace fs = std::filesystem;

namespace {
// Problems read best with paths as the designer typed them, so a content/ folder under the
// working directory is named relatively.
fs::path DisplayRoot() {
    const fs::path root = eng::ContentRoot();
    std::error_code ec;
    if (fs::exists("content", ec) && fs::equivalent("content", root, ec)) return "content";
    return root;
}

std::vector<std::string> JsonFiles(const fs::path& dir) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

int RunCheck(std::vector<std::string> scenes) {
    auto app = MakeGameApp();  // registers every component and stanza the game knows
    eng::Log::SetStderrLevel(eng::LogLevel::Error);
    const fs::path root = DisplayRoot();
    eng::SceneLoader loader(root);
    int files = 0;

    auto checkOne = [&](const std::string& what) {
        ++files;
        if (what.rfind("prefabs/", 0) == 0) {
            loader.LoadPrefab(what);
        } else if (eng::Scenes::ValidName(what)) {
            loader.LoadScene(what);
        } else if (fs::exists(what)) {
            loader.LoadFile(what, fs::path(what).stem().string());
        } else {
            std::cout << what << ": no such scene, prefab or file\n";
            return false;
        }
        return true;
    };

    int missing = 0;
    if (scenes.empty()) {
        for (auto& f : JsonFiles(root / "scenes")) checkOne(fs::path(f).stem().string());
        for (auto& f : JsonFiles(root / "prefabs")) checkOne("prefabs/" + f);
    } else {
        for (auto& s : scenes)
            if (!checkOne(s)) ++missing;
    }

    for (auto& p : loader.problems()) std::cout << p.Line() << "\n";
    const size_t problems = loader.problems().size() + static_cast<size_t>(missing);
    if (problems == 0) {
        std::cout << "content OK: " << files << " file(s) checked\n";
        return 0;
    }
    std::cout << problems << " problem(s) in " << files << " file(s) checked\n";
    return 1;
}

}  // namespace karanlik
