/*
 * Keeps a set of output voices for each AudioSource that has played and brings them in line with
 * the scene once a frame. OnPlay starts voices and records them; EndFrame refreshes the ear, drops
 * what has ended, sends new parameters and then updates the output. SceneBuilt prepares clips and
 * starts the music, while SceneUnloading stops all sound and forgets the pointers into the old
 * scene.
 */
#include "render/window_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/visual.h"
#include "render/sound_file.h"

namespace render {
namespace {

// Null without a scene or a main camera; ParamsOf then treats the sound as 2D.
const eng::Transform* EarOf(eng::Scene* scene) {
    const eng::Camera* cam = scene ? eng::Camera::Main(*scene) : nullptr;
    return cam ? &cam->transform() : nullptr;
}

}  // namespace

SpatialGain SpatialGain::For(float volume, float blend, float distance, float side,
                             float minDistance, float maxDistance, bool linear) {
    volume = std::max(volume, 0.0f);
    blend = std::clamp(blend, 0.0f, 1.0f);
    minDistance = std::max(minDistance, 0.01f);
    maxDistance = std::max(maxDistance, minDistance);
    const float d = std::clamp(distance, minDistance, maxDistance);
    // For a range of 2 to 10 and d = 4, linear gives 1 - 2/8 = 0.75 and logarithmic 2/4 = 0.5. The
    // 1e-4 floor prevents a division by zero when both distances are equal.
    const float falloff =
        linear ? 1.0f - (d - minDistance) / std::max(maxDistance - minDistance, 1e-4f)
               : minDistance / d;
    const float g = volume * (1.0f - blend + blend * falloff);
    // Equal-power pan, only as far as the sound is 3D.
    const float pan = std::clamp(side, -1.0f, 1.0f) * blend;
    // Pan 0 gives a quarter of pi, where cosine and sine times the square root of 2 are both 1, so
    // a centred sound keeps gain g on each side. Pan 1 gives left 0 and right about 1.41 g.
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    return {g * std::cos(angle) * 1.41421356f, g * std::sin(angle) * 1.41421356f};
}

VoiceParams WindowAudio::ParamsOf(const eng::AudioSource& s, float volume,
                                  const eng::Transform* ear) {
    VoiceParams p;
    p.gain = std::clamp(volume, 0.0f, 1.0f);
    p.linear = s.rolloff == "linear";
    p.minDistance = std::max(s.minDistance, 0.01f);
    p.maxDistance = std::max(s.maxDistance, p.minDistance);
    const float blend = std::clamp(s.spatialBlend, 0.0f, 1.0f);
    if (!ear || blend <= 0.0f) return p;  // in the head, at full volume
    // Into the ear's frame: +X right, +Z ahead.
    p.position = glm::inverse(ear->rotation()) * (s.transform().position() - ear->position());
    if (blend >= 1.0f) {
        p.rolloff = 1.0f;
        return p;
    }
    const float d = glm::length(p.position);
    // Side 0 means no pan, so left is simply the blended gain; direction comes from the position
    // instead.
    p.gain = SpatialGain::For(p.gain, blend, d, 0.0f, p.minDistance, p.maxDistance, p.linear).left;
    // At d = 8 and blend 0.25 the radius is 6; it shrinks to 0 as blend nears 1.
    p.radius = d * (1.0f - blend);
    return p;
}

AlOutput::Clip WindowAudio::Clip(const std::string& name) {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    auto clip = std::make_shared<const SynthClip>(MakeClip(name, eng::ContentRoot()));
    // Reported only when the clip is first made; later calls return from the cache above.
    eng::Audio::SetClipLength(name, clip->seconds());
    clips_.emplace(name, clip);
    return clip;
}

uint32_t WindowAudio::voiceOf(const eng::AudioSource& source) const {
    auto it = voices_.find(&source);
    return it == voices_.end() ? 0 : it->second.main;
}

void WindowAudio::OnPlay(eng::AudioSource& source, const std::string& clip, float volume,
                         bool oneShot) {
    const AlOutput::Clip c = Clip(clip);
    Voices& v = voices_[&source];
    // Taken again on each play, because the map's key is an address that a later source may reuse.
    v.life = source.life();
    // The ear is null from SceneBuilt until the first EndFrame, so a sound started in between
    // looks it up here.
    if (!ear_) ear_ = EarOf(source.object().scene());
    const VoiceParams p = ParamsOf(source, volume, ear_);
    if (oneShot) {
        // An id of 0 means no voice, so such a shot is not recorded. One-shots overlap, while a
        // new main clip replaces the old one.
        if (const uint32_t id = output_.Play(c, p, false)) v.shots.emplace_back(id, volume);
    } else {
        if (v.main) output_.Stop(v.main);
        v.main = output_.Play(c, p, source.loop);
    }
}

void WindowAudio::StopVoices(Voices& v) {
    if (v.main) output_.Stop(v.main);
    for (auto& [id, vol] : v.shots) output_.Stop(id);
    v.main = 0;
    v.shots.clear();
}

void WindowAudio::OnStop(eng::AudioSource& source) {
    if (auto it = voices_.find(&source); it != voices_.end()) StopVoices(it->second);
}

void WindowAudio::SceneBuilt(eng::Scene& scene) {
    // Clips are made before the scene's first frame, so none is made mid-play.
    for (eng::AudioSource* s : eng::Audio::Sources(scene))
        if (!s->clip.name.empty()) Clip(s->clip.name);
    ear_ = nullptr;
    if (auto* settings = scene.FindExtension<eng::SceneSettings>();
        settings && !settings->music.empty()) {
        musicGain_ = kMusicLevel * eng::Audio::MusicVolume();
        VoiceParams p;
        p.gain = musicGain_;
        // The music voice is not in voices_, so EndFrame adjusts it separately and StopAll ends
        // it.
        music_ = output_.Play(Clip(settings->music), p, true);
    }
}

void WindowAudio::SceneUnloading(eng::Scene&) {
    output_.StopAll();
    voices_.clear();
    ear_ = nullptr;
    music_ = 0;
    musicGain_ = 0;
}

void WindowAudio::EndFrame(eng::Scene& scene) {
    ear_ = EarOf(&scene);
    // The music slider works while the music plays.
    if (music_ && kMusicLevel * eng::Audio::MusicVolume() != musicGain_) {
        musicGain_ = kMusicLevel * eng::Audio::MusicVolume();
        VoiceParams p;
        p.gain = musicGain_;
        output_.Set(music_, p);
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voices& v = it->second;
        const eng::AudioSource* s = it->first;
        // The life token must be tested first: once it has expired, s points to a destroyed source
        // and must not be dereferenced.
        if (v.life.expired() || !s->object().activeInHierarchy()) {
            StopVoices(v);
            it = voices_.erase(it);
            continue;
        }
        if (v.main) {
            if (!output_.Playing(v.main))
                v.main = 0;
            else
                output_.Set(v.main, ParamsOf(*s, s->volume, ear_));
        }
        std::erase_if(v.shots, [&](const auto& shot) {
            if (!output_.Playing(shot.first)) return true;
            // A shot keeps the volume it was started with, whereas the main voice follows the
            // source's current volume.
            output_.Set(shot.first, ParamsOf(*s, shot.second, ear_));
            return false;
        });
        ++it;
    }
    output_.Update();
}

}  // namespace render
