// How long the runner takes to play ten minutes of game time (36,000 frames): the target is
// under a second. Measured on a fixture level of a few hundred objects, with per-frame
// behaviours and looping sequences, and on the game's own "menu" once that scene exists.
#include "app/runner.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/setup.h"
#include "bench/main.h"
#include "engine/core/sequence.h"
#include "engine/core/time.h"
#include "engine/scene/reflect.h"

namespace {

using namespace eng;

// Plays scripted game time through the script runner and times it, on a generated level and on the
// game's menu. FixtureApp registers two components by name and a builder for the level;
// RunTenMinutes writes the script to a file and runs it once per iteration, stopping at the first
// non-zero result. The fixture script's expectations tie the run to work really done: blinks
// counted, walls turned, spinners present.
struct bspinner : Component {
    float angle = 0;
    void OnFrame() { transform().SetLocalEulerAngles({0, angle += 90 * Time::delta(), 0}); }
};

struct bblinker : Component {
    Ref<Object> lamp;
    int blinks = 0;
    void OnStart() { StartSequence(Blink()); }
    Sequence Blink() {
        // Never finishes: one toggle each half second makes 300 / 0.5 = 600 blinks by the script's
        // first check.
        for (;;) {
            co_await Wait(0.5f);
            // The blinker sits on the room and the lamp is a child, so switching the lamp off
            // leaves the blinker's own object active.
            lamp->SetActive(!lamp->activeSelf());
            ++blinks;
        }
    }
    // Lets the script read the counter by name, as bblinker.blinks.
    static void Reflect(Reflector<bblinker>& r) { r.field("blinks", &bblinker::blinks); }
};

std::unique_ptr<App> FixtureApp() {
    Registry::Get().Register<bspinner>("bspinner");
    Registry::Get().Register<bblinker>("bblinker");
    auto app = std::make_unique<App>();
    app->RegisterScene("menu", [](Scene& s) {
        for (int room = 0; room < 20; ++room) {
            Object& r = s.CreateObject("Room" + std::to_string(room));
            for (int i = 0; i < 15; ++i) {
                Object& o = s.CreateObject("Wall" + std::to_string(i), &r);
                o.transform.localPosition = {static_cast<float>(i), 0, static_cast<float>(room)};
                // Walls 0, 3, 6, 9 and 12 spin: 5 in each of 20 rooms, the 100 the script expects.
                if (i % 3 == 0) Registry::Get().Create("bspinner", o);
            }
            Object& lamp = s.CreateObject("Lamp", &r);
            auto* b = static_cast<bblinker*>(Registry::Get().Create("bblinker", r));
            b->lamp.Reset(&lamp);
        }
    });
    return app;
}

// The waits add up to 300 + 1 + 299 = 600 seconds. The facing check comes at 301 seconds because
// 90 degrees a second then makes 75 and a quarter turns, pointing Wall0 along x at Wall1; at 300
// it would be back at its starting angle.
const char* kFixtureScript =
    "fresh\n"
    "wait 300\n"
    "expect field @bblinker#1 bblinker.blinks 600 ± 1\n"
    "wait 1\n"
    "expect facing /Room0/Wall0 /Room0/Wall1 ± 5\n"
    "wait 299\n"
    "expect count @bspinner 100\n";

const char* kGameScript =
    "fresh\n"
    "expect scene menu\n"
    "wait 600\n";

/// Runs `script` through `karanlik run`'s own entry point, temporary data directory included.
void RunTenMinutes(benchmark::State& state, std::function<std::unique_ptr<App>()> make,
                   const char* script) {
    const bench::TempDir dir;
    if (!dir) return bench::Fail(state, "no temporary folder");
    const auto file = dir.path() / "ten_minutes.play";
    // The temporary stream closes at the end of this statement, so the script is on disk before
    // the first run reads it.
    std::ofstream(file) << script;
    karanlik::RunOptions options;
    options.makeApp = std::move(make);
    for (auto _ : state) {
        std::ostringstream out;
        if (karanlik::RunScriptFiles({file.string()}, options, out) != 0) {
            bench::Fail(state, out.str().c_str());
            break;
        }
    }
    state.SetLabel("36000 frames a run");
}

void BM_TenMinutesFixtureLevel(benchmark::State& state) {
    RunTenMinutes(state, FixtureApp, kFixtureScript);
}
BENCHMARK(BM_TenMinutesFixtureLevel)->Unit(benchmark::kMillisecond);

void BM_TenMinutesGameMenu(benchmark::State& state) {
    if (!karanlik::MakeGameApp()->SceneExists("menu")) {
        bench::Fail(state, "the game has no \"menu\" scene yet");
        return;
    }
    RunTenMinutes(
        state, [] { return karanlik::MakeGameApp(); }, kGameScript);
}
BENCHMARK(BM_TenMinutesGameMenu)->Unit(benchmark::kMillisecond);

}  // namespace

KARANLIK_BENCH_MAIN();
