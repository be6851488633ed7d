// One frame of a synthetic scene: the cost per OnFrame hook and per sequence resume.
#include <benchmark/benchmark.h>

#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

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

// The rotation setter as a spinner calls it, per call: 100 transforms turned about their up
// axis by 1.5° a call. Argument 0: the angle kept within a turn; 1: an angle that keeps adding
// up (most spinners), past 50,000° by the end of a ten-minute run. Fails unless every
// transform faces where its angle says.
void BM_SetLocalEulerAngles(benchmark::State& state) {
    const bool growing = state.range(0) != 0;
    Scene scene("bench");
    std::vector<Transform*> transforms;
    for (int i = 0; i < 100; ++i)
        transforms.push_back(&scene.CreateObject(std::to_string(i)).transform);
    float angle = growing ? 50000 : 0;
    for (auto _ : state) {
        angle += 1.5f;
        if (!growing && angle >= 360) angle -= 360;
        for (Transform* t : transforms) t->SetLocalEulerAngles({0, angle, 0});
    }
    const glm::vec3 want(std::sin(glm::radians(angle)), 0, std::cos(glm::radians(angle)));
    for (Transform* t : transforms)
        if (glm::distance(t->forward(), want) > 1e-3f)
            return bench::Fail(state, "a transform faces elsewhere");
    state.counters["per_call"] = benchmark::Counter(
        100, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SetLocalEulerAngles)->Arg(0)->Arg(1)->ArgName("growing");

}  // namespace

KARANLIK_BENCH_MAIN();
