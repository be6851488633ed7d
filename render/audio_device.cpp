/*
 * Plays named clips through an SDL output, whose own thread calls Callback to mix them. The other
 * methods change the same mixer from the caller's side, so each takes the device lock around its
 * access to the mixer or the frame count. Clips are built on first use and cached by name.
 */
#include "render/audio_device.h"

#include <SDL2/SDL.h>

#include "engine/scene/scene_loader.h"
#include "render/sound_file.h"

namespace karanlik {
namespace {

// Holds the device's lock for a scope: the device thread mixes under the same lock.
class DeviceLock {
public:
    explicit DeviceLock(uint32_t device) : device_(device) {
        // Device 0 means none is open, so there is no callback to keep out and nothing to lock.
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    // A copy would unlock the device a second time.
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    uint32_t device_;
};

}  // namespace

AudioDevice::~AudioDevice() {
    // Closing the device ends the callbacks, so it must come before the mixer they use is
    // destroyed.
    if (device_) SDL_CloseAudioDevice(device_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::Open(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return false;
    }
    // Set before the device is tried, so the destructor releases the subsystem even if opening
    // fails below.
    started_ = true;
    SDL_AudioSpec want{}, have{};
    want.freq = ClipSynth::kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::Callback;
    want.userdata = this;
    // The final 0 allows no changes to the format, so SDL converts where needed and Callback can
    // rely on stereo floats.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        error = std::string("no audio output: ") + SDL_GetError();
        return false;
    }
    // SDL opens devices paused; no callback runs until this.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

// Takes no lock because SDL already holds the device's lock here. A stereo frame is 8 bytes, so
// 8192 bytes are 1024 frames.
void AudioDevice::Callback(void* self, uint8_t* stream, int bytes) {
    auto* d = static_cast<AudioDevice*>(self);
    const int frames = bytes / static_cast<int>(2 * sizeof(float));
    d->mixer_.Mix(reinterpret_cast<float*>(stream), frames);
    d->mixed_ += static_cast<uint64_t>(frames);
}

Mixer::Clip AudioDevice::Clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    auto clip = std::make_shared<const SynthClip>(MakeClip(name, eng::ContentRoot()));
    clips_.emplace(name, clip);
    return clip;
}

uint32_t AudioDevice::Play(const std::string& clip, float left, float right, bool loop) {
    // Fetched before locking: building a clip under the lock would hold up the mixing thread.
    Mixer::Clip c = Clip(clip);
    DeviceLock lock(device_);
    return mixer_.Play(std::move(c), left, right, loop);
}

void AudioDevice::SetGains(uint32_t voice, float left, float right) {
    DeviceLock lock(device_);
    mixer_.SetGains(voice, left, right);
}

void AudioDevice::Stop(uint32_t voice) {
    DeviceLock lock(device_);
    mixer_.Stop(voice);
}

void AudioDevice::StopAll() {
    DeviceLock lock(device_);
    mixer_.StopAll();
}

bool AudioDevice::Playing(uint32_t voice) {
    DeviceLock lock(device_);
    return mixer_.Playing(voice);
}

size_t AudioDevice::voiceCount() {
    DeviceLock lock(device_);
    return mixer_.voiceCount();
}

uint64_t AudioDevice::framesMixed() {
    DeviceLock lock(device_);
    return mixed_;
}

}  // namespace karanlik
