#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"
#include "render/audio_device.h"

namespace karanlik {

/// The game's sound in a window: an audio backend that plays every source's clips on the
/// SDL device, and an engine system that each frame sets every voice's gain from its
/// source's volume and 3D settings, heard from the main camera. A scene's clips are
/// synthesized when it is built; its "music" setting plays as a 2D loop at the player's
/// music volume (eng::Audio::MusicVolume).
class WindowAudio : public eng::AudioBackend, public eng::EngineSystem {
public:
    /// Opens the device; false with `error` when there is none (the caller keeps the
    /// recording backend then).
    bool Open(std::string& error) { return device_.Open(error); }
    AudioDevice& device() { return device_; }

    void OnPlay(eng::AudioSource& source, const std::string& clip, float volume,
                bool oneShot) override;
    void OnStop(eng::AudioSource& source) override;

    void SceneBuilt(eng::Scene& scene) override;
    void SceneUnloading(eng::Scene& scene) override;
    void EndFrame(eng::Scene& scene) override;

    /// Voices sounding now (tests).
    size_t voiceCount() { return device_.voiceCount(); }
    /// The gain the scene's music plays at; 0 when the scene has none (tests).
    float musicGain() const { return music_ ? musicGain_ : 0.0f; }

    /// Scene music at full music volume, kept under the effects.
    static constexpr float kMusicLevel = 0.6f;

private:
    struct Voices {
        std::weak_ptr<eng::LifeToken> life;
        uint32_t main = 0;
        std::vector<std::pair<uint32_t, float>> shots;  ///< voice, its volume
    };
    SpatialGain GainOf(const eng::AudioSource& source, float volume) const;
    void StopVoices(Voices& v);

    AudioDevice device_;
    std::unordered_map<const eng::AudioSource*, Voices> voices_;
    uint32_t music_ = 0;
    float musicGain_ = 0;
};

}  // namespace karanlik
