#include "render/window_audio.h"

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/scene/visual.h"

namespace karanlik {

SpatialGain WindowAudio::GainOf(const eng::AudioSource& s, float volume) const {
    const eng::Camera* ear = eng::Camera::Main();
    if (!ear || s.spatialBlend <= 0.0f) return SpatialGain::For(volume, 0, 0, 0, 1, 1, false);
    const glm::vec3 to = s.transform().position() - ear->transform().position();
    const float d = glm::length(to);
    const float side = d > 1e-4f ? glm::dot(to / d, ear->transform().right()) : 0.0f;
    return SpatialGain::For(volume, s.spatialBlend, d, side, s.minDistance, s.maxDistance,
                            s.rolloff == "linear");
}

void WindowAudio::OnPlay(eng::AudioSource& source, const std::string& clip, float volume,
                         bool oneShot) {
    const Mixer::Clip c = device_.Clip(clip);
    eng::Audio::SetClipLength(clip, c->seconds());
    Voices& v = voices_[&source];
    v.life = source.life();
    const SpatialGain g = GainOf(source, volume);
    if (oneShot) {
        v.shots.emplace_back(device_.Play(clip, g.left, g.right, false), volume);
    } else {
        if (v.main) device_.Stop(v.main);
        v.main = device_.Play(clip, g.left, g.right, source.loop);
    }
}

void WindowAudio::StopVoices(Voices& v) {
    if (v.main) device_.Stop(v.main);
    for (auto& [id, vol] : v.shots) device_.Stop(id);
    v.main = 0;
    v.shots.clear();
}

void WindowAudio::OnStop(eng::AudioSource& source) {
    if (auto it = voices_.find(&source); it != voices_.end()) StopVoices(it->second);
}

void WindowAudio::SceneBuilt(eng::Scene& scene) {
    // Clips are made before the scene's first frame, so none is synthesized mid-play.
    for (eng::AudioSource* s : eng::Audio::Sources(scene))
        if (!s->clip.name.empty())
            eng::Audio::SetClipLength(s->clip.name, device_.Clip(s->clip.name)->seconds());
    if (auto* settings = scene.FindExtension<eng::SceneSettings>();
        settings && !settings->music.empty()) {
        musicGain_ = kMusicLevel * eng::Audio::MusicVolume();
        music_ = device_.Play(settings->music, musicGain_, musicGain_, true);
    }
}

void WindowAudio::SceneUnloading(eng::Scene&) {
    device_.StopAll();
    voices_.clear();
    music_ = 0;
    musicGain_ = 0;
}

void WindowAudio::EndFrame(eng::Scene&) {
    // The music slider works while the music plays.
    if (music_ && kMusicLevel * eng::Audio::MusicVolume() != musicGain_) {
        musicGain_ = kMusicLevel * eng::Audio::MusicVolume();
        device_.SetGains(music_, musicGain_, musicGain_);
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voices& v = it->second;
        const eng::AudioSource* s = it->first;
        if (v.life.expired() || !s->object().activeInHierarchy()) {
            StopVoices(v);
            it = voices_.erase(it);
            continue;
        }
        if (v.main) {
            if (!device_.Playing(v.main)) {
                v.main = 0;
            } else {
                const SpatialGain g = GainOf(*s, s->volume);
                device_.SetGains(v.main, g.left, g.right);
            }
        }
        std::erase_if(v.shots, [&](const auto& shot) {
            if (!device_.Playing(shot.first)) return true;
            const SpatialGain g = GainOf(*s, shot.second);
            device_.SetGains(shot.first, g.left, g.right);
            return false;
        });
        ++it;
    }
}

}  // namespace karanlik
