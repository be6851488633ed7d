#pragma once
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio.h"
#include "render/al_output.h"

namespace eng {
class Transform;
}

namespace render {

/// Gain and pan of a 3D sound heard from the camera.
struct SpatialGain {
    float left = 1, right = 1;

    /// `volume` of a source at `distance` metres whose direction from the ear has `side`
    /// (-1 left .. 1 right). `blend` 0 is flat 2D, 1 fully 3D. Logarithmic roll-off falls as
    /// min / distance beyond `minDistance`; linear falls to 0 at `maxDistance`. Beyond
    /// `maxDistance` nothing more is lost.
    static SpatialGain For(float volume, float blend, float distance, float side, float minDistance,
                           float maxDistance, bool linear);
};

/// The game's sound in a window: an audio backend that plays every source's clips on OpenAL
/// as 3D voices, and an engine system that each frame hands every voice its place around the
/// ear (the scene's main camera), its volume and its roll-off. A scene's clips are made when
/// it is built; its "music" setting plays as a 2D loop at the player's music volume
/// (eng::Audio::MusicVolume).
class WindowAudio : public eng::AudioBackend, public eng::EngineSystem {
public:
    /// Opens the output; false with `error` only when OpenAL cannot play at all (the caller
    /// keeps the recording backend then). Without a sound card it plays silently and listens
    /// for one.
    bool Open(std::string& error) { return output_.Open(error); }
    /// Plays into a loopback device that only `output().Render` advances (tests, recordings).
    bool OpenLoopback(int rate, bool hrtf, std::string& error) {
        return output_.OpenLoopback(rate, hrtf, error);
    }
    AlOutput& output() { return output_; }

    void OnPlay(eng::AudioSource& source, const std::string& clip, float volume,
                bool oneShot) override;
    void OnStop(eng::AudioSource& source) override;

    void SceneBuilt(eng::Scene& scene) override;
    void SceneUnloading(eng::Scene& scene) override;
    void EndFrame(eng::Scene& scene) override;

    /// The clip called `name`, made once (its file, else synthesized).
    AlOutput::Clip Clip(const std::string& name);

    /// Voices sounding now (tests).
    size_t voiceCount() const { return output_.voiceCount(); }
    /// The gain the scene's music plays at; 0 when the scene has none (tests).
    float musicGain() const { return music_ ? musicGain_ : 0.0f; }
    /// The voice playing `source`'s main clip; 0 when none (tests).
    uint32_t voiceOf(const eng::AudioSource& source) const;

    /// How `source`, at `volume`, is heard from `ear` (none: as a 2D sound). Fully 3D sources
    /// leave the roll-off to OpenAL; partly 3D ones carry their blended fall-off in the gain and
    /// spread around the ear as far as they are 2D.
    static VoiceParams ParamsOf(const eng::AudioSource& source, float volume,
                                const eng::Transform* ear);

    /// Scene music at full music volume, kept under the effects.
    static constexpr float kMusicLevel = 0.6f;

private:
    struct Voices {
        std::weak_ptr<eng::LifeToken> life;
        uint32_t main = 0;
        std::vector<std::pair<uint32_t, float>> shots;  ///< voice, its volume
    };
    void StopVoices(Voices& v);

    AlOutput output_;
    std::map<std::string, AlOutput::Clip> clips_;
    std::unordered_map<const eng::AudioSource*, Voices> voices_;
    const eng::Transform* ear_ = nullptr;
    uint32_t music_ = 0;
    float musicGain_ = 0;
};

}  // namespace render
