// Loading and building a 2,000-object scene with references, prefabs and a layout.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/scene/engine_components.h"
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

fs::path MakeContent() {
    const fs::path root = fs::temp_directory_path() / "karanlik_bench_scene";
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "prefabs");
    std::ofstream(root / "prefabs" / "crate.json") << R"({
      "name": "Crate", "visual": {"type": "box", "size": [1, 1, 1]},
      "components": [{"type": "Crate", "lid": "Lid", "weight": 3}],
      "children": [{"name": "Lid", "position": [0, 0.5, 0], "visual": {"type": "box", "size": [1, 0.1, 1]}}]})";
    // 450 crates (900 objects), 300 labels their crates refer to, and a maze of ~820 blocks:
    // a little over 2,000 objects.
    std::ostringstream s;
    s << R"({"format": 1, "objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)";
    for (int i = 0; i < 300; ++i)
        s << (i ? "," : "") << R"({"name": "L)" << i
          << R"(", "rect": {"anchor": [0, 0], "size": [10, 10]}, "components": [{"type": "Text", "text": "x"}]})";
    s << "]}";
    for (int i = 0; i < 450; ++i)
        s << R"(, {"name": "C)" << i << R"(", "prefab": "prefabs/crate.json", "position": [)" << i
          << R"(, 0, 0], "components": [{"type": "Crate", "label": "/Canvas/L)" << i % 300
          << R"(", "points": ["/C0", "../C1/Lid"]}]})";
    s << R"(, {"name": "Maze", "layout": {"cell": 2, "rows": [)";
    for (int r = 0; r < 40; ++r) {
        s << (r ? "," : "") << '"';
        for (int c = 0; c < 40; ++c) s << ((r % 2 == 0 || c % 4 == 0) ? (c % 2 ? '#' : '.') : '.');
        s << '"';
    }
    s << "]}}]}";
    std::ofstream(root / "scenes" / "big.json") << s.str();
    return root;
}

void BM_LoadBigScene(benchmark::State& state) {
    eng::RegisterEngineComponents();
    eng::Registry::Get().Register<Crate>("Crate");
    const fs::path root = MakeContent();
    size_t objects = 0;
    for (auto _ : state) {
        eng::SceneLoader loader(root);
        auto scene = loader.LoadScene("big");
        if (!scene || !loader.problems().empty()) {
            state.SkipWithError(loader.problems().empty() ? "no scene"
                                                          : loader.problems()[0].Line().c_str());
            return;
        }
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();  // freeing the scene is not loading it
        objects = 0;
        scene->ForEachObject([&](eng::Object&) { ++objects; });
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_LoadBigScene)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
