// The per-frame cost of the window's sound for a level with 30 sources (ambience beds,
// footsteps, creatures, doors) around a moving camera: handing every voice its place and
// gains, and with it the mixing of one frame's worth (1/60 s) of output, which a sound card
// has OpenAL do on its own thread. Budget: 0.5 ms of the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/main.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "render/window_audio.h"

namespace {

// Places looping sources around a camera, sends the engine's sound to an OpenAL loopback device
// and times the audio frame, first without asking for samples and then with them. The Level
// constructor does the setup and leaves ok false when the device does not open, so each benchmark
// tests ok before its loop. Frame moves the camera and then hands the scene to the audio object.
// The voice count is read after the loop, and zero voices fails the run.
struct Level {
    eng::Scene scene{"bench"};
    std::shared_ptr<render::WindowAudio> audio = std::make_shared<render::WindowAudio>();
    eng::Object* eye = nullptr;
    // Two floats for each of 800 sample frames: 48000 / 60 = 800, the count passed to Render.
    std::vector<float> out = std::vector<float>(2 * 800);
    bool ok = false;

    explicit Level(bool hrtf) {
        eng::Log::SetStderrLevel(eng::LogLevel::Warning);
        std::string error;
        ok = audio->OpenLoopback(48000, hrtf, error);
        if (!ok) return;
        eng::Audio::SetBackend(audio);
        eye = &scene.CreateObject("Eye");
        eye->AddComponent<eng::Camera>();
        const char* clips[] = {"maze_wind", "footstep", "scream", "door_open", "chase"};
        for (int i = 0; i < 30; ++i) {
            eng::Object& o = scene.CreateObject(std::string("S").append(std::to_string(i)));
            const float a = static_cast<float>(i) * 0.9f;
            // A spiral: source 10 sits at 9 radians, 12 units out; the radii run from 2 to 31.
            o.transform.localPosition = {std::sin(a) * (2.0f + i), 0, std::cos(a) * (2.0f + i)};
            auto& s = o.AddComponent<eng::AudioSource>();
            s.clip = {clips[i % 5]};
            s.loop = true;
            s.spatialBlend = i % 6 == 0 ? 0.5f : 1.0f;
            s.rolloff = i % 2 ? "linear" : "logarithmic";
            s.maxDistance = 40;
            s.Play();
        }
    }
    // Also runs after a failed open. The body runs before the members are destroyed, so the
    // backend is cleared while audio and scene still exist.
    ~Level() { eng::Audio::SetBackend(nullptr); }
    void Frame(int n) {
        // The pose changes on every call: n = 100 gives x = 3 sin(1), about 2.5, z = 1 and yaw
        // 100.
        eye->transform.localPosition = {std::sin(n * 0.01f) * 3, 1.6f, n * 0.01f};
        eye->transform.SetLocalEulerAngles({0, static_cast<float>(n % 360), 0});
        audio->EndFrame(scene);
    }
};

void BM_AudioFrame_30Sources(benchmark::State& state) {
    Level level(true);
    if (!level.ok) return bench::Fail(state, "no OpenAL loopback device");
    int n = 0;
    for (auto _ : state) level.Frame(n++);
    state.counters["voices"] = static_cast<double>(level.audio->voiceCount());
    state.counters["mixed"] = static_cast<double>(level.audio->output().mixedCount());
    if (level.audio->voiceCount() == 0) bench::Fail(state, "no voice played");
}
BENCHMARK(BM_AudioFrame_30Sources)->Unit(benchmark::kMicrosecond);

// Argument: 1 with HRTF (headphones), 0 with plain panning (speakers).
void BM_AudioFrameAndMix_30Sources(benchmark::State& state) {
    Level level(state.range(0) != 0);
    if (!level.ok) return bench::Fail(state, "no OpenAL loopback device");
    int n = 0;
    for (auto _ : state) {
        level.Frame(n++);
        // A loopback device mixes only when asked, so this call puts the mixing inside the timed
        // loop.
        level.audio->output().Render(level.out.data(), 800);
    }
    state.counters["voices"] = static_cast<double>(level.audio->voiceCount());
    state.counters["mixed"] = static_cast<double>(level.audio->output().mixedCount());
    // Each Render starts at the same address, so this is the peak of the last frame alone; -0.5
    // outranks 0.3 and gives 0.5.
    const float loudest =
        std::abs(*std::max_element(level.out.begin(), level.out.end(),
                                   [](float a, float b) { return std::abs(a) < std::abs(b); }));
    state.counters["peak"] = loudest;
    if (level.audio->voiceCount() == 0)
        bench::Fail(state, "no voice played");
    else if (!(loudest > 1e-4f) || !std::isfinite(loudest))
        bench::Fail(state, "the mix came out silent or broken");
}
BENCHMARK(BM_AudioFrameAndMix_30Sources)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

KARANLIK_BENCH_MAIN();
