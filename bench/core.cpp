// One frame of a synthetic scene: the cost per OnFrame hook and per sequence resume.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/main.h"
#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

using namespace eng;

namespace {

struct Spinner : Component {
    float angle = 0;
    void OnFrame() { angle += Time::delta(); }
};

struct Ticker : Component {
    int ticks = 0;
    Sequence EveryFrame() {
        for (;;) {
            co_await NextFrame();
            ++ticks;
        }
    }
    Sequence Long() { co_await Wait(1e9f); }
};

constexpr int kObjects = 1000;

void BuildScene(App& app, bool hooks, int sequenceKind) {
    app.RegisterScene("bench", [=](Scene& s) {
        for (int i = 0; i < kObjects; ++i) {
            Object& o = s.CreateObject(std::to_string(i));
            if (hooks) o.AddComponent<Spinner>();
            if (sequenceKind) o.AddComponent<Ticker>();
        }
    });
    app.LoadNow("bench");
    app.Frame(1.0 / 60);
    if (sequenceKind)
        for (Ticker* t : app.scene()->FindComponents<Ticker>())
            t->StartSequence(sequenceKind == 1 ? t->EveryFrame() : t->Long());
}

// What the hooks computed: every spinner turned by each frame's delta, every ticker ticked
// once a frame. A frame whose hooks stopped running fails the benchmark.
void Check(benchmark::State& state, App& app, int64_t frames, bool spin, bool tick) {
    const auto n = static_cast<float>(frames);
    for (Spinner* s : app.scene()->FindComponents<Spinner>())
        if (spin && std::abs(s->angle - n / 60.0f) > 1e-3f * n) {
            bench::Fail(state, "a spinner missed frames");
            return;
        }
    for (Ticker* t : app.scene()->FindComponents<Ticker>())
        if (tick && t->ticks != frames) {
            bench::Fail(state, "a sequence missed frames");
            return;
        }
}

// Spinners start at 0 and tickers count from here, so Check knows what each frame owed.
void Reset(App& app) {
    for (Spinner* s : app.scene()->FindComponents<Spinner>()) s->angle = 0;
    for (Ticker* t : app.scene()->FindComponents<Ticker>()) t->ticks = 0;
}

void BM_FrameHooks(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    App app;
    BuildScene(app, true, 0);
    Reset(app);
    for (auto _ : state) app.Frame(1.0 / 60);
    Check(state, app, state.iterations(), true, false);
    // Seconds per component or sequence (shown with an SI prefix: "5n" is 5 ns).
    state.counters["per_hook"] = benchmark::Counter(
        kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameHooks);

void BM_SequenceResumes(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    App app;
    BuildScene(app, false, 1);
    Reset(app);
    for (auto _ : state) app.Frame(1.0 / 60);
    Check(state, app, state.iterations(), false, true);
    // Seconds per component or sequence (shown with an SI prefix: "5n" is 5 ns).
    state.counters["per_resume"] = benchmark::Counter(
        kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequenceResumes);

void BM_SequencesWaiting(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    App app;
    BuildScene(app, false, 2);
    Reset(app);
    for (auto _ : state) app.Frame(1.0 / 60);
    Check(state, app, 0, false, true);  // waiting a billion seconds: no tick
    // Seconds per component or sequence (shown with an SI prefix: "5n" is 5 ns).
    state.counters["per_waiting"] = benchmark::Counter(
        kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SequencesWaiting);

void BM_FullSyntheticFrame(benchmark::State& state) {
    Log::SetStderrEnabled(false);
    App app;
    BuildScene(app, true, 2);
    Reset(app);
    for (auto _ : state) app.Frame(1.0 / 60);
    Check(state, app, state.iterations(), true, false);
}
BENCHMARK(BM_FullSyntheticFrame);

}  // namespace

KARANLIK_BENCH_MAIN();
