// Loading and building scenes of 500 to 8,000 objects with references, prefabs and a layout.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "bench/headless.h"
#include "bench/main.h"
#include "engine/core/ref.h"
#include "engine/platform/content_root.h"
#include "engine/scene/engine_components.h"
#include "engine/scene/reflect.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/text.h"

namespace {
namespace fs = std::filesystem;

class Crate : public eng::Component {
public:
    eng::Ref<eng::Object> lid;
    eng::Ref<eng::Text> label;
    std::vector<eng::Ref<eng::Transform>> points;
    float weight = 0;
    static void Reflect(eng::Reflector<Crate>& r) {
        r.field("lid", &Crate::lid)
            .field("label", &Crate::label)
            .field("points", &Crate::points)
            .field("weight", &Crate::weight);
    }
};

// A scene of about `objects` objects: crates from a prefab (two objects each) whose
// references point at labels on the canvas, at the first crate and at a sibling's lid, and a
// layout maze; the mix of the game's levels, scaled.
void WriteScene(const fs::path& root, const std::string& name, int objects) {
    const int crates = objects / 4, labels = objects / 8, cols = 3 * objects / 256;
    std::ostringstream s;
    s << R"({"format": 1, "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
    for (int i = 0; i < labels; ++i)
        s << (i ? "," : "") << R"({"name": "L)" << i
          << R"(", "rect": {"anchor": [0, 0], "size": [10, 10]}, "components": [{"type": "Text", "text": "x"}]})";
    s << "]}";
    for (int i = 0; i < crates; ++i)
        s << R"(, {"name": "C)" << i << R"(", "prefab": "prefabs/crate.json", "position": [)" << i
          << R"(, 0, 0], "components": [{"type": "Crate", "label": "/Canvas/L)" << i % labels
          << R"(", "points": ["/C0", "../C)" << (i + 1) % crates << R"(/Lid"]}]})";
    // The other three eighths as the cells of a 16-row maze.
    s << R"(, {"name": "Maze", "layout": {"cell": 2, "rows": [)";
    for (int r = 0; r < 16; ++r) {
        s << (r ? "," : "") << '"';
        for (int c = 0; c < 2 * cols; ++c) s << ((r + c) % 2 ? '#' : '.');
        s << '"';
    }
    s << "]}}]}";
    std::ofstream(root / "scenes" / (name + ".json")) << s.str();
}

// The crate prefab in a fresh content folder, removed when the benchmark ends.
std::unique_ptr<bench::TempDir> MakeContent() {
    auto temp = std::make_unique<bench::TempDir>();
    if (!*temp) return nullptr;
    const fs::path& root = temp->path();
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "prefabs");
    std::ofstream(root / "prefabs" / "crate.json") << R"({
      "name": "Crate", "visual": {"type": "box", "size": [1, 1, 1]},
      "components": [{"type": "Crate", "lid": "Lid", "weight": 3}],
      "children": [{"name": "Lid", "position": [0, 0.5, 0], "visual": {"type": "box", "size": [1, 0.1, 1]}}]})";
    return temp;
}

// The references of the last crate, bound as written.
bool Bound(eng::Scene& scene, int objects) {
    const int crates = objects / 4, labels = objects / 8;
    const std::string last = "/C" + std::to_string(crates - 1);
    auto* crate = scene.Find(last) ? scene.Find(last)->GetComponent<Crate>() : nullptr;
    return crate && crate->lid.get() == scene.Find(last + "/Lid") &&
           crate->label.get() == scene.Find("/Canvas/L" + std::to_string((crates - 1) % labels))
                                     ->GetComponent<eng::Text>() &&
           crate->points.size() == 2 && crate->points[1].get() == &scene.Find("/C0/Lid")->transform;
}

// Seconds per object (shown with an SI prefix: "3u" is 3 µs); flat when loading is linear.
void CountObjects(benchmark::State& state, size_t objects) {
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(objects),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Both loads, for scenes of 500 to 8,000 objects.
void SceneSizes(benchmark::internal::Benchmark* b) {
    b->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);
    b->Repetitions(5)->ReportAggregatesOnly(true);
}

// The scene loader alone: reading the file and building the objects, prefabs and layout, with
// no systems and no OnLoad; less than the game pays (see BM_LoadSceneInGame).
void BM_LoadScene(benchmark::State& state) {
    eng::RegisterEngineComponents();
    if (!eng::Registry::Get().Find("Crate")) eng::Registry::Get().Register<Crate>("Crate");
    const int wanted = static_cast<int>(state.range(0));
    const auto content = MakeContent();
    if (!content) return bench::Fail(state, "no temporary folder");
    const fs::path& root = content->path();
    WriteScene(root, "big", wanted);
    size_t objects = 0;
    for (auto _ : state) {
        eng::SceneLoader loader(root);
        auto scene = loader.LoadScene("big");
        if (!scene || !loader.problems().empty()) {
            bench::Fail(state, loader.problems().empty() ? "no scene"
                                                         : loader.problems()[0].Line().c_str());
            break;
        }
        state.PauseTiming();  // freeing the scene is not loading it
        if (!Bound(*scene, wanted)) {
            bench::Fail(state, "a reference was not bound");
            break;
        }
        objects = 0;
        scene->ForEachObject([&](eng::Object&) { ++objects; });
        scene.reset();
        state.ResumeTiming();
    }
    state.SetLabel("loader only");
    CountObjects(state, objects);
}
BENCHMARK(BM_LoadScene)->Apply(SceneSizes);

// The same file loaded as the game loads a scene: App::LoadNow with the game's systems, which
// frees the scene before (as a scene change does), builds the new one, hands it to physics,
// navigation and sound, and runs its OnLoad hooks.
void BM_LoadSceneInGame(benchmark::State& state) {
    const int wanted = static_cast<int>(state.range(0));
    const auto content = MakeContent();
    if (!content) return bench::Fail(state, "no temporary folder");
    WriteScene(content->path(), "big", wanted);
    const fs::path gameContent = eng::ContentRoot();
    eng::SetContentRoot(content->path());
    auto app = bench::HeadlessGame();
    if (!eng::Registry::Get().Find("Crate")) eng::Registry::Get().Register<Crate>("Crate");
    size_t objects = 0;
    for (auto _ : state) {
        if (!app->LoadNow("big")) {
            bench::Fail(state, "the scene did not load");
            break;
        }
        state.PauseTiming();
        if (!Bound(*app->scene(), wanted)) {
            bench::Fail(state, "a reference was not bound");
            break;
        }
        objects = 0;
        app->scene()->ForEachObject([&](eng::Object&) { ++objects; });
        state.ResumeTiming();
    }
    app.reset();
    eng::SetContentRoot(gameContent);
    state.SetLabel("App::LoadNow, as the game loads");
    CountObjects(state, objects);
}
BENCHMARK(BM_LoadSceneInGame)->Apply(SceneSizes);

}  // namespace

KARANLIK_BENCH_MAIN();
