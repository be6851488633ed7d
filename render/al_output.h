#pragma once
#include <chrono>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/clip_synth.h"

namespace render {

/// How one voice is heard. Positions are in the listener's own frame, in the engine's axes
/// (+X right, +Y up, +Z ahead), so the output needs no listener of its own.
struct VoiceParams {
    glm::vec3 position{0.0f};  ///< metres from the ear; (0,0,0) is inside the head (2D)
    float gain = 1.0f;         ///< [Limit: 0..1]
    bool linear = false;       ///< linear roll-off to silence at `maxDistance`, else min / d
    float minDistance = 1.0f;  ///< metres; full gain inside
    float maxDistance = 500.0f;
    /// 1: OpenAL applies the roll-off; 0: `gain` already holds whatever fall-off there is.
    float rolloff = 0.0f;
    /// Spread: a source whose radius reaches the ear sounds from all around [Limit: >= 0].
    float radius = 0.0f;

    bool operator==(const VoiceParams&) const = default;
};

/// The window's sound output on OpenAL Soft: a device, the clips as buffers and the playing
/// voices as 3D sources. When the system has no output, or loses it, the voices go on over a
/// silent loopback device rendered by the clock, and the system's output is tried again now
/// and then; the voices move to it, at the point they had reached, when it comes back.
/// Main thread only.
class AlOutput {
public:
    using Clip = std::shared_ptr<const SynthClip>;
    enum class Mode { Closed, Device, Silent, Loopback };

    AlOutput() = default;
    AlOutput(const AlOutput&) = delete;
    AlOutput& operator=(const AlOutput&) = delete;
    ~AlOutput();

    /// Opens the system's default output, with HRTF where OpenAL Soft offers it (headphones)
    /// and its limiter on. Without one, the silent output, and `error` says why.
    bool Open(std::string& error);
    /// A loopback device that only Render() advances (tests, recordings). `hrtf` asks for it.
    bool OpenLoopback(int rate, bool hrtf, std::string& error);
    void Close();

    Mode mode() const { return mode_; }
    /// True when the output is rendered through a head-related transfer function.
    bool hrtf() const { return hrtf_; }
    int rate() const { return rate_; }

    /// Renders `frames` stereo float frames (interleaved) of a loopback output.
    void Render(float* out, int frames);

    /// Starts `clip`; returns the voice's id (never 0; 0 when nothing can play).
    uint32_t Play(Clip clip, const VoiceParams& params, bool loop);
    void Set(uint32_t voice, const VoiceParams& params);
    void Stop(uint32_t voice);
    void StopAll();
    bool Playing(uint32_t voice);
    size_t voiceCount() const { return voices_.size(); }
    /// Voices OpenAL mixes now: the loudest `kMaxMixed` of those that can be heard.
    size_t mixedCount() const;
    /// True while `voice` is among them.
    bool Mixed(uint32_t voice) const;
    /// At most this many voices are mixed at once; quieter ones wait, keeping their time, and
    /// come back where they would be by then when they are among the loudest again. Mixing
    /// (HRTF above all) costs by the voice, and a sixteenth voice is seldom heard under the rest.
    static constexpr size_t kMaxMixed = 16;
    /// How loud `p` reaches the ear, by its gain and roll-off. [0..1]
    static float Loudness(const VoiceParams& p);
    /// What the voice was last handed; null for one that is gone (tests).
    const VoiceParams* params(uint32_t voice) const;

    /// Once a frame: drops finished voices, notices a lost output, advances the silent one
    /// and brings the system's output back when it can.
    void Update();

    /// Seconds to the first try to reopen the system's output; each failed try doubles the
    /// wait, up to `kMaxRetrySeconds`.
    static constexpr double kRetrySeconds = 3.0;
    static constexpr double kMaxRetrySeconds = 48.0;
    /// Seconds from the last failed try to the next.
    double retrySeconds() const { return retry_; }

private:
    struct Voice {
        Clip clip;
        VoiceParams params;
        bool loop = false;
        uint32_t source = 0;
        std::chrono::steady_clock::time_point started;
    };
    bool Start(void* device, bool loopback, int rate, int hrtfRequest, std::string& error);
    void Shutdown();
    uint32_t Buffer(const Clip& clip);
    bool StartSource(Voice& v, double offset);
    static void Apply(uint32_t source, const VoiceParams& p);
    /// Restarts every voice on `systemDevice` (an opened device), or on the silent output.
    void MoveVoicesTo(void* systemDevice);
    void RenderSilently();
    /// Mixes the loudest voices and parks the rest.
    void Rank();
    bool Finished(const Voice& v, std::chrono::steady_clock::time_point now) const;

    Mode mode_ = Mode::Closed;
    void* device_ = nullptr;
    void* context_ = nullptr;
    bool hrtf_ = false;
    int rate_ = ClipSynth::kRate;
    std::unordered_map<const SynthClip*, std::pair<Clip, uint32_t>> buffers_;
    std::unordered_map<uint32_t, Voice> voices_;
    uint32_t nextId_ = 1;
    std::chrono::steady_clock::time_point lastRender_, nextTry_;
    double retry_ = kRetrySeconds;
    std::vector<float> scratch_;
};

}  // namespace render
