#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "render/mixer.h"

namespace karanlik {

/// The SDL2 audio output: one stereo float device at 48 kHz fed by a Mixer, and the
/// synthesized clips by name (made on first use, or all at once with `Prepare`). Every call
/// is from the main thread; the device thread only mixes.
class AudioDevice {
public:
    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    /// Opens the default output (SDL_AUDIODRIVER picks the driver: "dummy" and "disk" work
    /// without sound hardware). False with `error` when there is none; the game then plays
    /// silently.
    bool Open(std::string& error);
    bool isOpen() const { return device_ != 0; }

    /// The clip called `name`, made once (MakeClip).
    Mixer::Clip Clip(const std::string& name);
    /// Synthesizes `names` now, so no clip is made in the middle of play.
    template <class Names>
    void Prepare(const Names& names) {
        for (const auto& n : names) Clip(n);
    }
    size_t clipCount() const { return clips_.size(); }

    uint32_t Play(const std::string& clip, float left, float right, bool loop);
    void SetGains(uint32_t voice, float left, float right);
    void Stop(uint32_t voice);
    void StopAll();
    bool Playing(uint32_t voice);
    size_t voiceCount();

    /// Frames the device has mixed so far (tests).
    uint64_t framesMixed();

private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    bool started_ = false;
    Mixer mixer_;
    uint64_t mixed_ = 0;
    std::map<std::string, Mixer::Clip> clips_;
};

}  // namespace karanlik
