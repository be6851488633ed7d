// Frames per second of the windowed game at 1280×720 at each quality level, on whatever GL the
// display offers (llvmpipe under Xvfb here), for the renderer's test room, the menu and every
// level: the player where the level starts (the maze: down its first corridor), looking slowly
// from side to side, the flashlight on and the creature held back so the scene stays put. A frame
// is what the window pays: input, the game's frame, drawing, the swap, and waiting for the renderer
// to finish. Also the process's CPU time a frame (all of the renderer's threads; what a busy
// machine has to share) and its peak memory. Run under scripts/with-xvfb.sh when there is no
// display.
#include <benchmark/benchmark.h>

#include "bench/main.h"
#include <epoxy/gl.h>
#include <time.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>

#include "app/runner_bindings.h"
#include "app/setup.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/scene/reflect.h"
#include "render/front_end.h"
#include "render/run_window.h"
#include "render/test_room.h"

namespace {

// Peak resident memory of the process in MiB (VmHWM).
double PeakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// CPU seconds the whole process has used, every thread's: the GL driver's (llvmpipe's)
// threads do most of a frame's work, which the main thread's time does not show.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Threads the process runs now (the driver's rendering threads among them).
int ThreadCount() {
    std::error_code ec;
    int n = 0;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

struct Harness {
    std::unique_ptr<karanlik::FrontEnd> front;
    std::unique_ptr<eng::App> app;
    std::string error;
};

Harness& Shared() {
    static Harness h = [] {
        Harness out;
        eng::Log::SetStderrLevel(eng::LogLevel::Warning);
        if (!karanlik::WindowAvailable()) {
            out.error = "no display (run under scripts/with-xvfb.sh)";
            return out;
        }
        eng::PlatformOptions options;
        std::string dir =
            (std::filesystem::temp_directory_path() / "karanlik-bench-XXXXXX").string();
        if (!mkdtemp(dir.data())) {
            out.error = "no temporary folder";
            return out;
        }
        options.dataDir = dir;
        options.logFile = false;
        eng::StartPlatform(options);
        out.front = std::make_unique<karanlik::FrontEnd>();
        if (!out.front->Open(1280, 720, out.error)) out.front.reset();
        out.app = karanlik::MakeGameApp();
        out.app->RegisterScene("render_test", karanlik::TestRoom::Build);
        return out;
    }();
    return h;
}

// Sets a field of every component of class `type` in `scene`.
void SetEvery(eng::Scene& scene, const std::string& type, const std::string& field,
              const eng::json& value) {
    const eng::ClassInfo* info = eng::Registry::Get().Find(type);
    const eng::FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (!f) return;
    for (eng::Component* c : scene.AllComponents())
        if (c->typeName() == type) eng::SetFieldNow(*c, *f, value);
}

void SetStatic(const std::string& type, const std::string& name, const eng::json& value) {
    const eng::ClassInfo* info = eng::Registry::Get().Find(type);
    if (const eng::StaticInfo* s = info ? info->FindStatic(name) : nullptr) s->set(value);
}

void Frames(benchmark::State& state, const std::string& scene,
            std::optional<glm::vec3> place = std::nullopt) {
    const int quality = static_cast<int>(state.range(0));
    Harness& h = Shared();
    if (!h.front) {
        bench::Fail(state, h.error.c_str());
        return;
    }
    if (!h.app->SceneExists(scene)) {
        bench::Fail(state, ("no scene \"" + scene + "\" yet").c_str());
        return;
    }
    if (!h.app->LoadNow(scene)) {
        bench::Fail(state, ("cannot load " + scene).c_str());
        return;
    }
    // The creature keeps its distance and the battery its charge, so every frame shows the
    // same scene by flashlight.
    SetEvery(*h.app->scene(), "takipsl3", "mesafe2", 0);
    SetEvery(*h.app->scene(), "ai", "mesafe2", 0);
    SetStatic("FenerSc", "flashlightbool", true);
    if (place)
        if (eng::Object* player = h.app->scene()->Find("/Player"))
            karanlik::runner_bindings::Teleport(*player, *place);
    // The player looks slowly from side to side, so nothing drawn stays as it was.
    eng::Object* player = h.app->scene()->Find("/Player");
    int frame = 0;
    const auto sway = [](int f) {
        return 25.0f * std::sin(static_cast<float>(f) / 240.0f * 6.2832f);
    };
    const auto step = [&] {
        if (player) {
            const float turn = sway(frame + 1) - sway(frame);
            player->transform.localRotation =
                glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)) *
                player->transform.localRotation;
        }
        ++frame;
        h.front->PollEvents();
        h.app->Frame(1.0 / 60.0);
        h.front->Draw(h.app->scene(), quality);
        h.front->Present();
    };
    // One whole look round first, untimed: every shader and texture the view needs is made
    // by then, so the figures are the frames a player gets once the level has started.
    for (int i = 0; i < 240; ++i) step();
    glFinish();
    const double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) step();
    const double frames =
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (!h.app->scene() || h.app->scene()->name() != scene)
        bench::Fail(state, ("the scene changed away from " + scene).c_str());
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Milliseconds of CPU, all threads together, per frame.
    state.counters["cpu_ms_all_threads"] = 1000.0 * (ProcessCpuSeconds() - cpu0) / frames;
    state.counters["threads"] = ThreadCount();
    state.counters["drawn"] = h.front->scene().stats().drawn;
    if (h.front->scene().stats().drawn == 0) bench::Fail(state, "nothing was drawn");
    state.counters["peak_MiB"] = PeakMemoryMiB();
}

void BM_TestRoom(benchmark::State& state) { Frames(state, "render_test"); }
void BM_Menu(benchmark::State& state) { Frames(state, "menu"); }
// Down the maze's first long corridor, as its screenshots show it.
void BM_Maze(benchmark::State& state) { Frames(state, "labirent", glm::vec3(7.5f, 0.0f, 82.8f)); }
void BM_Cave(benchmark::State& state) { Frames(state, "magara"); }
void BM_Cave2(benchmark::State& state) { Frames(state, "magara2"); }
void BM_Garden(benchmark::State& state) { Frames(state, "garden"); }
void BM_Forest(benchmark::State& state) { Frames(state, "newForest"); }

}  // namespace

// The argument is the quality level, 0 (Low) to 3 (High); 2 is what most players run.
#define KARANLIK_FRAMES(fn) \
    BENCHMARK(fn)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)
KARANLIK_FRAMES(BM_Menu);
KARANLIK_FRAMES(BM_Maze);
KARANLIK_FRAMES(BM_Cave);
KARANLIK_FRAMES(BM_Cave2);
KARANLIK_FRAMES(BM_Garden);
KARANLIK_FRAMES(BM_Forest);
BENCHMARK(BM_TestRoom)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

KARANLIK_BENCH_MAIN();
