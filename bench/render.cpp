// Frames per second of the windowed game at 1280×720, quality 2 and 0, on whatever GL the display
// offers (llvmpipe under Xvfb here), for the renderer's test room, the menu and the maze; and
// the process's peak memory. Run under scripts/with-xvfb.sh when there is no display.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/setup.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "render/front_end.h"
#include "render/run_window.h"
#include "render/test_room.h"

namespace {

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

// Peak resident memory of the process in MiB (VmHWM).
double PeakMemoryMiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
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

void Frames(benchmark::State& state, const std::string& scene) {
    const int quality = static_cast<int>(state.range(0));
    Harness& h = Shared();
    if (!h.front) {
        state.SkipWithError(h.error.c_str());
        return;
    }
    if (!h.app->SceneExists(scene)) {
        state.SkipWithError(("no scene \"" + scene + "\" yet").c_str());
        return;
    }
    if (!h.app->LoadNow(scene)) {
        state.SkipWithError(("cannot load " + scene).c_str());
        return;
    }
    for (int i = 0; i < 10; ++i) h.app->Frame(1.0 / 60.0);  // past the first frame's starts
    const double cpu0 = ProcessCpuSeconds();
    for (auto _ : state) {
        h.front->PollEvents();
        h.app->Frame(1.0 / 60.0);
        h.front->Draw(h.app->scene(), quality);
        h.front->Present();
        glFinish();
    }
    const double cpu = ProcessCpuSeconds() - cpu0;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // Milliseconds of CPU, all threads together, per frame.
    state.counters["cpu_ms_all_threads"] = 1000.0 * cpu / static_cast<double>(state.iterations());
    state.counters["threads"] = ThreadCount();
    state.counters["drawn"] = h.front->scene().stats().drawn;
    if (h.front->scene().stats().drawn == 0) state.SkipWithError("nothing was drawn");
    state.counters["peak_MiB"] = PeakMemoryMiB();
}

void BM_TestRoom(benchmark::State& state) { Frames(state, "render_test"); }
void BM_Menu(benchmark::State& state) { Frames(state, "menu"); }
void BM_Maze(benchmark::State& state) { Frames(state, "labirent"); }

}  // namespace

// The argument is the quality level: Medium (2), what most players run, and Low (0).
BENCHMARK(BM_TestRoom)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Menu)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Maze)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

BENCHMARK_MAIN();
