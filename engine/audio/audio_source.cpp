/*
 * Describes what an emitter is playing by start times instead of a running clock: one main clip
 * and a list of one-shots, whose ends follow from unscaled time and Audio::ClipLength. Play,
 * PlayOneShot and Stop change that state and tell the backend. TrackActivation, called by
 * AudioSystem at the end of a frame, turns shows and hides of the object into Play and Stop.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/core/time.h"
#include "engine/scene/reflect.h"

namespace eng {

void AudioSource::Reflect(Reflector<AudioSource>& r) {
    r.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .range(0, 1)
        .field("loop", &AudioSource::loop)
        .field("playOnLoad", &AudioSource::playOnLoad)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("rolloff", &AudioSource::rolloff, {"logarithmic", "linear"})
        .field("minDistance", &AudioSource::minDistance)
        .unit("m")
        .field("maxDistance", &AudioSource::maxDistance)
        .unit("m")
        .handler("Play", &AudioSource::Play)
        .handler("Stop", &AudioSource::Stop);
}

void AudioSource::OnLoad() {
    // Set here so that the first TrackActivation does not take a newly loaded source for one just
    // shown and start its clip a second time.
    wasActive_ = true;
    if (playOnLoad) Play();
}

void AudioSource::Play() {
    if (clip.name.empty()) return;
    playing_ = true;
    startedAt_ = Time::unscaledTime();
    Audio::backend().OnPlay(*this, clip.name, volume, false);
}

void AudioSource::PlayOneShot(const ClipName& oneShot, float volumeScale) {
    if (oneShot.name.empty()) return;
    const float v = volume * volumeScale;
    // Finished one-shots are removed here, so the list does not grow with every play; between
    // plays activeOneShots skips them by the same time test.
    std::erase_if(oneShots_, [now = Time::unscaledTime()](const OneShot& s) {
        return now - s.startedAt >= Audio::ClipLength(s.clip);
    });
    oneShots_.push_back({oneShot.name, v, Time::unscaledTime()});
    Audio::backend().OnPlay(*this, oneShot.name, v, true);
}

void AudioSource::Stop() {
    // playing_ stays true after a clip has run out by itself, so stopping such a source still
    // reaches the backend once.
    const bool any = playing_ || !oneShots_.empty();
    playing_ = false;
    oneShots_.clear();
    if (any) Audio::backend().OnStop(*this);
}

bool AudioSource::isPlaying() const {
    if (!playing_) return false;
    return loop || Time::unscaledTime() - startedAt_ < Audio::ClipLength(clip.name);
}

double AudioSource::playPosition() const {
    if (!isPlaying()) return 0;
    const double t = Time::unscaledTime() - startedAt_;
    if (!loop) return t;
    const double len = Audio::ClipLength(clip.name);
    // Position within the current pass: 20 s into an 8 s loop gives 20 - 8 * 2 = 4. The length
    // test avoids a division by zero.
    return len > 0 ? t - len * static_cast<long long>(t / len) : 0;
}

std::vector<AudioSource::OneShot> AudioSource::activeOneShots() const {
    std::vector<OneShot> out;
    const double now = Time::unscaledTime();
    for (auto& s : oneShots_)
        if (now - s.startedAt < Audio::ClipLength(s.clip)) out.push_back(s);
    return out;
}

void AudioSource::TrackActivation() {
    // A disabled or unloaded component counts as hidden too.
    const bool active = object().activeInHierarchy() && enabled && loaded();
    if (active && !wasActive_ && playOnLoad) Play();
    if (!active && wasActive_) Stop();
    wasActive_ = active;
}

}  // namespace eng
