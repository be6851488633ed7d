#include "app/check.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

#include "app/setup.h"
#include "engine/audio/clip_table.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/visual.h"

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
// Every clip a scene or prefab names (clip-name fields, a scene's music) must have a row in
// the clip table, else the game can only guess what it sounds like and how long it lasts.
// The table's own problems, and sound files it names that are missing, are reported too.
class ClipCheck {
public:
    explicit ClipCheck(const fs::path& root) : root_(root) {
        table_ = eng::ClipTable::Load(root / "sounds.json", lines_);
        for (auto& [name, row] : table_.rows()) {
            std::error_code ec;
            if (!row.file.empty() && !fs::is_regular_file(root / row.file, ec))
                lines_.push_back((root / "sounds.json").generic_string() + ": " + name +
                                 ": file: no such file " + (root / row.file).generic_string());
        }
        std::sort(lines_.begin(), lines_.end());
    }

    void Watch(eng::SceneLoader& loader) {
        loader.WatchFields([this](const eng::FieldSite& at) {
            const std::string& type = at.field.typeName;
            if (type != "clip name" && type != "array of clip name") return;
            const std::string where =
                at.file + ": " + at.object.path() + ": " + at.type.name + "." + at.field.name;
            if (at.value.is_string()) Named(at.value.get<std::string>(), where);
            if (at.value.is_array())
                for (auto& v : at.value)
                    if (v.is_string()) Named(v.get<std::string>(), where);
        });
    }

    void SceneMusic(const eng::Scene* scene, const std::string& file) {
        if (!scene) return;
        if (auto* s = scene->FindExtension<eng::SceneSettings>())
            Named(s->music, file + ": settings.music");
    }

    const std::vector<std::string>& lines() const { return lines_; }

private:
    void Named(const std::string& clip, const std::string& where) {
        if (clip.empty() || table_.Find(clip)) return;
        std::string line = where + ": clip \"" + clip + "\" has no row in " +
                           (root_ / "sounds.json").generic_string();
        // A prefab's clip is met again in every scene that places it at the same path.
        if (std::find(lines_.begin(), lines_.end(), line) == lines_.end())
            lines_.push_back(std::move(line));
    }

    fs::path root_;
    eng::ClipTable table_;
    std::vector<std::string> lines_;
};

// Geometry a navigation mesh cannot be built from within the engine's limits is found here,
// not when the level first loads on a player's phone.
std::string NavigationProblem(eng::Scene* scene, const std::string& file) {
    if (!scene) return "";
    eng::NavGeometry geometry;
    eng::NavWorld::CollectGeometry(*scene, geometry);
    eng::NavBuildSettings settings;
    if (const auto* s = scene->FindExtension<eng::SceneSettings>(); s && s->navCellSize > 0)
        settings.cellSize = s->navCellSize;
    const std::string why = eng::NavMesh::CheckSize(geometry, settings);
    return why.empty() ? "" : file + ": navigation: " + why;
}

}  // namespace

std::vector<std::string> CheckSceneText(const fs::path& root, const std::string& text,
                                        const std::string& label) {
    eng::SceneLoader loader(root);
    ClipCheck clips(root);
    clips.Watch(loader);
    const std::unique_ptr<eng::Scene> scene = loader.LoadText(text, label, "fuzz");
    clips.SceneMusic(scene.get(), label);
    std::vector<std::string> lines;
    for (auto& p : loader.problems()) lines.push_back(p.Line());
    lines.insert(lines.end(), clips.lines().begin(), clips.lines().end());
    if (std::string line = NavigationProblem(scene.get(), label); !line.empty())
        lines.push_back(std::move(line));
    return lines;
}

int RunCheck(std::vector<std::string> scenes, bool placed) {
    auto app = MakeGameApp();  // registers every component and stanza the game knows
    eng::Log::SetStderrLevel(eng::LogLevel::Error);
    const fs::path root = DisplayRoot();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        std::cout << root.generic_string() << ": no such content folder\n";
        return 1;
    }
    // A folder without scenes is a wrong --content, not content that passes.
    if (JsonFiles(root / "scenes").empty()) {
        std::cout << root.generic_string() << ": no scene in " << (root / "scenes").generic_string()
                  << "\n";
        return 1;
    }
    eng::SceneLoader loader(root);
    if (placed) loader.KeepPlaces();
    ClipCheck clips(root);
    clips.Watch(loader);
    int files = 0;
    std::vector<std::string> navigation;
    auto scene = [&](std::unique_ptr<eng::Scene> loaded, const std::string& file) {
        clips.SceneMusic(loaded.get(), file);
        if (std::string line = NavigationProblem(loaded.get(), file); !line.empty())
            navigation.push_back(std::move(line));
    };

    auto checkOne = [&](const std::string& what) {
        ++files;
        if (what.rfind("prefabs/", 0) == 0) {
            loader.LoadPrefab(what);
        } else if (eng::Scenes::ValidName(what)) {
            const fs::path file = root / "scenes" / (what + ".json");
            if (!fs::is_regular_file(file)) {
                std::cout << what << ": no such scene (" << file.generic_string() << ")\n";
                return false;
            }
            scene(loader.LoadScene(what), file.generic_string());
        } else if (fs::exists(what)) {
            scene(loader.LoadFile(what, fs::path(what).stem().string()),
                  fs::path(what).generic_string());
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

    for (auto& p : loader.problems()) std::cout << (placed ? p.PlacedLine() : p.Line()) << "\n";
    for (auto& line : clips.lines()) std::cout << line << "\n";
    for (auto& line : navigation) std::cout << line << "\n";
    // An old component name is still part of the scene format, so content using it passes;
    // it is listed for whoever tidies the content.
    for (auto& n : loader.notices()) std::cout << n.Line() << "\n";
    const size_t problems = loader.problems().size() + clips.lines().size() + navigation.size() +
                            static_cast<size_t>(missing);
    if (problems == 0) {
        std::cout << "content OK: " << files << " file(s) checked";
        if (!loader.notices().empty())
            std::cout << ", " << loader.notices().size() << " old name(s) to rename";
        std::cout << "\n";
        return 0;
    }
    std::cout << problems << " problem(s) in " << files << " file(s) checked\n";
    return 1;
}

}  // namespace karanlik
