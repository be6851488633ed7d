/*
 * Holds the audio state shared by the whole program in function-local statics: the current
 * backend, the registered clip lengths and the music volume. Sources send their plays to the
 * backend, which is a recorder until SetBackend puts another in its place; the recorder keeps a
 * list of plays that can be counted by clip or object. At the end of a frame AudioSystem has the
 * scene's sources compare their object's visibility with what they last saw.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/audio/clip_table.h"
#include "engine/core/statics.h"
#include "engine/core/time.h"

namespace eng {
namespace {
std::shared_ptr<AudioBackend>& Backend() {
    static std::shared_ptr<AudioBackend> backend = std::make_shared<RecordingBackend>();
    return backend;
}
std::unordered_map<std::string, double>& Lengths() {
    static std::unordered_map<std::string, double> lengths;
    return lengths;
}
float& Music() {
    static float volume = 1.0f;
    // A restart of the app brings back full volume until the game sets it again.
    [[maybe_unused]] static const bool registered =
        (Statics::Register("Audio", "musicVolume", &volume), true);
    return volume;
}
}  // namespace

void RecordingBackend::OnPlay(AudioSource& source, const std::string& clip, float volume,
                              bool oneShot) {
    Object& o = source.object();
    // Path and scene name are copied at the time of the play, because the Ref empties once the
    // object is gone while the record stays.
    plays_.push_back({Ref<Object>(&o), o.path(), o.scene() ? o.scene()->name() : std::string(),
                      clip, Time::time(), volume, oneShot});
}

int RecordingBackend::Count(const Object& object, const std::string& clip) const {
    int n = 0;
    for (auto& p : plays_)
        if (p.object.get() == &object && (clip.empty() || p.clip == clip)) ++n;
    return n;
}

int RecordingBackend::Count(const std::string& clip) const {
    int n = 0;
    for (auto& p : plays_) n += p.clip == clip;
    return n;
}

AudioBackend& Audio::backend() { return *Backend(); }

void Audio::SetBackend(std::shared_ptr<AudioBackend> backend) {
    // Null puts a fresh, empty recorder in place, so backend() can dereference without a check.
    Backend() = backend ? std::move(backend) : std::make_shared<RecordingBackend>();
}

RecordingBackend* Audio::recorder() { return dynamic_cast<RecordingBackend*>(Backend().get()); }

void Audio::SetClipLength(const std::string& clip, double seconds) { Lengths()[clip] = seconds; }

double Audio::ClipLength(const std::string& clip) {
    // A registered length wins over the table's row, and the row over the default for a missing
    // clip.
    auto it = Lengths().find(clip);
    if (it != Lengths().end()) return it->second;
    if (const ClipRow* row = ClipTable::Content().Find(clip)) return row->seconds;
    return ClipTable::Missing(clip).seconds;
}

void Audio::SetMusicVolume(float volume) {
    // NaN is caught first because clamp only compares and would pass it through; it becomes
    // silence.
    Music() = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float Audio::MusicVolume() { return Music(); }

std::vector<AudioSource*> Audio::Sources(const Scene& scene) {
    return scene.FindComponents<AudioSource>();
}

void AudioSystem::EndFrame(Scene& scene) {
    const auto sources = scene.ComponentsOfType<AudioSource>();
    for (AudioSource* s : *sources) s->TrackActivation();
}

}  // namespace eng
