// Scene and prefab files through the checks of `karanlik check`: any text is a scene or a
// list of load problems, never a crash, a hang or gigabytes. A small scene's navigation mesh
// is built too, and a path found on it.
//
// The input is a scene file, optionally followed by prefab files, each after a line
//   //@ prefabs/NAME.json
// (a comment to the scene format, so shipped files are seeds as they are). The prefabs are
// written into a copy of the shipped content's prefabs for the one run, so fuzzed prefabs
// can place each other and the shipped ones.
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "app/check.h"
#include "app/setup.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/nav_world.h"
#include "engine/platform/content_root.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/visual.h"
#include "fuzz/harness.h"

namespace {
namespace fs = std::filesystem;
fs::path g_root;

std::optional<std::string> ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Small scenes go on into Recast and Detour, as the game would build their navigation: the
// span estimate keeps each run to a fraction of a second.
constexpr double kFuzzSpans = 1 << 16;

void BuildNavigation(const std::string& text) {
    eng::SceneLoader loader(g_root);
    const std::unique_ptr<eng::Scene> scene = loader.LoadText(text, "scenes/fuzz.json", "fuzz");
    if (!scene) return;
    eng::NavGeometry geometry;
    eng::NavWorld::CollectGeometry(*scene, geometry);
    eng::NavBuildSettings settings;
    if (const auto* s = scene->FindExtension<eng::SceneSettings>(); s && s->navCellSize > 0)
        settings.cellSize = s->navCellSize;
    if (geometry.empty() || !eng::NavMesh::CheckSize(geometry, settings, kFuzzSpans).empty())
        return;
    eng::NavMesh mesh;
    mesh.SetSpanLimit(kFuzzSpans);
    std::string error;
    if (!mesh.Build(geometry, settings, error)) return;
    // A path across it, corner to corner of the solid's first box or triangle.
    glm::vec3 a(0.0f), b(0.0f);
    if (!geometry.boxes.empty()) a = geometry.boxes.front().min, b = geometry.boxes.back().max;
    std::vector<glm::vec3> corners;
    glm::vec3 from, to;
    if (mesh.NearestPoint(a, 50.0f, from) && mesh.NearestPoint(b, 50.0f, to))
        mesh.FindPath(from, to, corners);
}

void WriteAll(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// "prefabs/a-b.json" → "a_b": the harness writes inside its own folder only.
std::string PrefabName(const std::string& line) {
    std::string name;
    for (char c : line.substr(0, line.find(".json"))) {
        if (name.size() >= 16) break;
        name += (std::isalnum(static_cast<unsigned char>(c)) || c == '_') ? c : '_';
    }
    return name.empty() ? "_" : name;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static auto app = karanlik::MakeGameApp();  // registers the game's components and stanzas
    eng::Log::SetStderrEnabled(false);
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_root = base / ("karanlik-fuzz-scene-" + std::to_string(::getpid()));
    fs::remove_all(g_root);
    fs::create_directories(g_root / "scenes");
    const fs::path content = fs::path(KARANLIK_SOURCE_DIR) / "content";
    fs::copy(content / "prefabs", g_root / "prefabs", fs::copy_options::recursive);
    fs::copy_file(content / "sounds.json", g_root / "sounds.json");
    WriteAll(g_root / "scenes" / "fuzz.json", "{\"objects\": []}");
    eng::SetContentRoot(g_root);
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_root, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string marker = "\n//@ prefabs/";
    size_t end = input.find(marker);
    const std::string scene = input.substr(0, end);
    std::map<std::string, std::optional<std::string>> replaced;  // prefab → its shipped text
    while (end != std::string::npos && replaced.size() < 4) {
        const size_t nameAt = end + marker.size();
        const size_t lineEnd = input.find('\n', nameAt);
        const std::string name = PrefabName(input.substr(nameAt, lineEnd - nameAt));
        end = lineEnd == std::string::npos ? lineEnd : input.find(marker, lineEnd);
        const std::string text =
            lineEnd == std::string::npos ? "" : input.substr(lineEnd + 1, end - lineEnd - 1);
        const fs::path file = g_root / "prefabs" / (name + ".json");
        if (!replaced.count(name)) replaced[name] = ReadAll(file);
        WriteAll(file, text);
    }
    const auto lines = karanlik::CheckSceneText(g_root, scene, "scenes/fuzz.json");
    for (const auto& line : lines)
        if (line.empty()) std::abort();
    BuildNavigation(scene);
    for (const auto& [name, text] : replaced) {
        const fs::path file = g_root / "prefabs" / (name + ".json");
        if (text)
            WriteAll(file, *text);
        else
            fs::remove(file);
    }
    return 0;
}
