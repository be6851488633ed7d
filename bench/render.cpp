// Frames per second of the windowed game at 1280×720 at each quality level, on whatever GL the
// display offers (llvmpipe under Xvfb here), for the renderer's test room, the menu and every
// level: the player where the level starts (the maze: down its first corridor), looking slowly
// from side to side, the flashlight on and the creature held back so the scene stays put. A frame
// is what the window pays: input, the game's frame, drawing, the swap, and waiting for the renderer
// to finish. Also the process's CPU time a frame (all of the renderer's threads; what a busy
// machine has to share) and its peak memory. Each benchmark runs in a process of its own (the
// program starts itself again for each), so the peak is that scene's alone, not the highest of
// every scene before it. Run under scripts/with-xvfb.sh when there is no display.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runner_bindings.h"
#include "app/setup.h"
#include "bench/main.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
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
    std::unique_ptr<bench::TempDir> data;  // the save store and caches: none of the player's
    std::unique_ptr<render::FrontEnd> front;
    std::unique_ptr<eng::App> app;
    std::string error;
};

// The window and the game, made by the first benchmark that asks.
std::unique_ptr<Harness>& SharedSlot() {
    static std::unique_ptr<Harness> h;
    return h;
}

Harness& Shared() {
    std::unique_ptr<Harness>& h = SharedSlot();
    if (h) return *h;
    h = std::make_unique<Harness>();
    Harness& out = *h;
    eng::Log::SetStderrLevel(eng::LogLevel::Warning);
    if (!render::WindowAvailable()) {
        out.error = "no display (run under scripts/with-xvfb.sh)";
        return out;
    }
    eng::PlatformOptions options;
    out.data = std::make_unique<bench::TempDir>();
    if (!*out.data) {
        out.error = "no temporary folder";
        return out;
    }
    options.dataDir = out.data->path().string();
    options.logFile = false;
    eng::StartPlatform(options);
    out.front = std::make_unique<render::FrontEnd>();
    if (!out.front->Open(1280, 720, out.error)) out.front.reset();
    out.app = karanlik::MakeGameApp();
    out.app->RegisterScene("render_test", render::TestRoom::Build);
    return out;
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
namespace {

// The window, the game and the store closed before their folder goes.
void CloseHarness() {
    std::unique_ptr<Harness>& h = SharedSlot();
    if (!h) return;
    h->app.reset();
    h->front.reset();
    eng::Prefs::OpenInMemory();
    h.reset();
}

// Runs this program again with `args`; its exit status, or -1 when it could not run. With
// `out`, what it prints comes back there instead of going to the terminal.
int RunSelf(const std::vector<std::string>& args, std::string* out = nullptr) {
    int pipeFds[2];
    if (out && pipe(pipeFds) != 0) return -1;
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (out) {
            dup2(pipeFds[1], STDOUT_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv("/proc/self/exe", argv.data());
        _exit(127);
    }
    if (out) {
        close(pipeFds[1]);
        char buf[4096];
        for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) out->append(buf, n);
        close(pipeFds[0]);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The benchmarks the arguments select, each in a process of its own; non-zero when any failed.
// With --benchmark_out=FILE each writes FILE.1, FILE.2, … in turn, rather than all one file.
int RunEachAlone(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    std::string outFile;
    for (auto it = args.begin(); it != args.end(); ++it)
        if (it->rfind("--benchmark_out=", 0) == 0) {
            outFile = it->substr(16);
            args.erase(it);
            break;
        }
    args.push_back("--benchmark_list_tests=true");
    std::string list;
    if (RunSelf(args, &list) != 0) return 1;
    args.back() = "--karanlik_alone";
    int failed = 0, n = 0;
    size_t at = 0;
    for (size_t end; (end = list.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string name = list.substr(at, end - at);
        if (name.empty()) continue;
        std::string pattern = "^";
        for (char c : name)
            pattern += (c == '.' || c == '+') ? std::string("\\") + c : std::string(1, c);
        std::vector<std::string> one = args;
        one.push_back("--benchmark_filter=" + pattern + "$");
        if (!outFile.empty())
            one.push_back("--benchmark_out=" + outFile + "." + std::to_string(++n));
        failed += RunSelf(one) != 0;
    }
    return failed ? 1 : 0;
}

}  // namespace

// Listing, and each benchmark's own process (told by --karanlik_alone), run here; any other run
// hands each benchmark to a process of its own. A later --benchmark_filter wins over the
// user's.
int main(int argc, char** argv) {
    bool alone = false, listing = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        listing = listing || a.rfind("--benchmark_list_tests", 0) == 0;
        if (a == "--karanlik_alone")
            alone = true;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    if (!alone && !listing) return RunEachAlone(argc, argv);
    const int status = bench::Run(argc, argv);
    if (alone) CloseHarness();
    return status;
}

#define KARANLIK_FRAMES(fn) \
    BENCHMARK(fn)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0)
KARANLIK_FRAMES(BM_Menu);
KARANLIK_FRAMES(BM_Maze);
KARANLIK_FRAMES(BM_Cave);
KARANLIK_FRAMES(BM_Cave2);
KARANLIK_FRAMES(BM_Garden);
KARANLIK_FRAMES(BM_Forest);
BENCHMARK(BM_TestRoom)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
