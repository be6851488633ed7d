/*
 * Plays clips as voices on an OpenAL Soft device and carries them over when that device goes or
 * comes back. Opening picks a device and builds a context on it; playing a clip then adds a voice,
 * whose record can outlive its OpenAL source. A source of 0 marks a voice that is only kept in
 * time by its start time, which lets ranking take sources away and give them back, and lets a
 * device change rebuild them. The per-frame update ties this together: it checks the device or
 * renders silence, removes ended voices, then ranks the rest. Private helpers that touch sources
 * expect the context to be current already.
 */
#include "render/al_output.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#ifdef __EMSCRIPTEN__
#include "web/al_web.h"
#else
#include <AL/alext.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>

#ifdef KARANLIK_HAS_ALSA
#include <alsa/asoundlib.h>
#endif

#include "engine/core/log.h"

namespace render {
namespace {

#ifdef KARANLIK_HAS_ALSA
void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// Without a sound card, ALSA and OpenAL Soft each print a page of errors on every try to open
// the output. The game says it once in its own log instead. A player's own ALSOFT_LOGLEVEL
// still wins. OpenAL Soft reads its level on its first call, so every way in comes here first.
void QuietLibraries() {
    // The initialiser of a local static runs once per process, so later calls cost next to
    // nothing.
    static const bool done = [] {
        // The last argument, 0, keeps a value that is already in the environment.
        setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifdef KARANLIK_HAS_ALSA
        snd_lib_error_set_handler(&IgnoreAlsa);
#endif
        return true;
    }();
    (void)done;
}

// Fractional seconds do not convert to the clock's ticks implicitly, so the cast is spelled out;
// it truncates.
std::chrono::steady_clock::duration After(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds));
}

// The class holds both handles as void pointers, which keeps OpenAL's types out of its header.
ALCdevice* Dev(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* Ctx(void* c) { return static_cast<ALCcontext*>(c); }

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

AlOutput::~AlOutput() { Close(); }

// Takes ownership of `device`: it is closed here on failure and kept in `device_` on success. The
// members change only once the context is current, so a caller must have shut down the old output
// first or its handles would be lost. A null device fails at context creation and takes the same
// error path.
bool AlOutput::Start(void* device, bool loopback, int rate, int hrtfRequest, std::string& error) {
    ALCdevice* dev = Dev(device);
    // Attributes are key and value pairs. Optional ones go in only when the device reports the
    // extension that defines them.
    std::vector<ALCint> attrs = {ALC_FREQUENCY, rate};
    if (loopback) {
        // A loopback context cannot be created without a stated format. This one matches the
        // interleaved stereo floats that the render calls expect.
        attrs.insert(attrs.end(), {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                   ALC_FLOAT_SOFT});
    }
    if (alcIsExtensionPresent(dev, "ALC_SOFT_HRTF"))
        attrs.insert(attrs.end(), {ALC_HRTF_SOFT, hrtfRequest});
    // Many loud sources at once are pressed under full scale instead of clipping.
    if (alcIsExtensionPresent(dev, "ALC_SOFT_output_limiter"))
        attrs.insert(attrs.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE});
    // A single zero ends the attribute list.
    attrs.push_back(0);
    ALCcontext* ctx = alcCreateContext(dev, attrs.data());
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        error = "OpenAL: no context on the output";
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return false;
    }
    device_ = dev;
    context_ = ctx;
    rate_ = rate;
    // Each source keeps the roll-off its fields give: logarithmic or linear.
    if (alIsExtensionPresent("AL_EXT_source_distance_model")) alEnable(AL_SOURCE_DISTANCE_MODEL);
    // The HRTF attribute is just a request, so what the device really does is read back.
    ALCint status = ALC_FALSE;
    if (alcIsExtensionPresent(dev, "ALC_SOFT_HRTF")) alcGetIntegerv(dev, ALC_HRTF_SOFT, 1, &status);
    hrtf_ = status == ALC_TRUE;
    return true;
}

// Returns true for the silent output too, with `error` holding the reason the real one failed;
// callers tell them apart by `mode()`.
bool AlOutput::Open(std::string& error) {
    Close();
    QuietLibraries();
    retry_ = kRetrySeconds;
    if (ALCdevice* dev = alcOpenDevice(nullptr)) {
        // OpenAL Soft decides: HRTF on headphones, plain panning on speakers.
        if (Start(dev, false, ClipSynth::kRate, ALC_DONT_CARE_SOFT, error)) {
            mode_ = Mode::Device;
            eng::Log::Info("sound: ", alcGetString(dev, ALC_ALL_DEVICES_SPECIFIER),
                           hrtf_ ? " (HRTF)" : "");
            return true;
        }
    } else {
        error = "no audio output";
    }
    // Takes any error of the fallback, so `error` still tells why the system's output failed.
    std::string silent;
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
    if (!Start(alcLoopbackOpenDeviceSOFT(nullptr), true, ClipSynth::kRate, ALC_FALSE, silent))
        return false;
    mode_ = Mode::Silent;
    lastRender_ = std::chrono::steady_clock::now();
    nextTry_ = lastRender_ + After(retry_);
    eng::Log::Warning("sound: ", error, "; playing silently until one appears");
    return true;
}

bool AlOutput::OpenLoopback(int rate, bool hrtf, std::string& error) {
    Close();
    QuietLibraries();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback device";
        return false;
    }
    ALCdevice* dev = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!dev) {
        error = "OpenAL: no loopback device";
        return false;
    }
    if (!Start(dev, true, rate, hrtf ? ALC_TRUE : ALC_FALSE, error)) return false;
    mode_ = Mode::Loopback;
    return true;
}

// Frees everything OpenAL owns but keeps the voices, with their sources set to 0, so they can be
// restarted on another device. The order matters: a buffer still attached to a source cannot be
// deleted, and a device cannot be closed while it has a context. `mode_` is left for the caller to
// set.
void AlOutput::Shutdown() {
    if (!context_) return;
    alcMakeContextCurrent(Ctx(context_));
    for (auto& [id, v] : voices_)
        if (v.source) {
            alDeleteSources(1, &v.source);
            v.source = 0;
        }
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.second);
    buffers_.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(Ctx(context_));
    alcCloseDevice(Dev(device_));
    context_ = device_ = nullptr;
    hrtf_ = false;
}

void AlOutput::Close() {
    Shutdown();
    voices_.clear();
    mode_ = Mode::Closed;
}

// `out` needs room for 2 * `frames` floats. In the other modes it is left untouched.
void AlOutput::Render(float* out, int frames) {
    if (mode_ != Mode::Loopback && mode_ != Mode::Silent) return;
    alcMakeContextCurrent(Ctx(context_));
    alcRenderSamplesSOFT(Dev(device_), out, frames);
    // The limiter holds the mix at full scale; this only trims its rounding.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

// Uploads a clip once and shares the buffer among its voices. The map is keyed by address and also
// holds the clip's shared pointer, so the address cannot be reused by another clip while the entry
// stands. Entries stay until `Shutdown`.
uint32_t AlOutput::Buffer(const Clip& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) return it->second.second;
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, AL_FORMAT_MONO_FLOAT32, clip->samples.data(),
                 static_cast<ALsizei>(clip->samples.size() * sizeof(float)), ClipSynth::kRate);
    // A failed upload is not cached, so the next request tries again.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        return 0;
    }
    buffers_.emplace(clip.get(), std::make_pair(clip, b));
    return b;
}

void AlOutput::Apply(uint32_t s, const VoiceParams& p) {
    // OpenAL's axes are right-handed: ahead is -Z.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    // Source-relative positions need no listener, just the flipped Z: 5 metres ahead, (0, 0, 5),
    // becomes (0, 0, -5).
    alSource3f(s, AL_POSITION, p.position.x, p.position.y, -p.position.z);
    alSourcef(s, AL_GAIN, std::clamp(p.gain, 0.0f, 1.0f));
    alSourcei(s, AL_DISTANCE_MODEL,
              p.linear ? AL_LINEAR_DISTANCE_CLAMPED : AL_INVERSE_DISTANCE_CLAMPED);
    // The floors keep the reference distance above zero and the maximum above the minimum, so
    // neither roll-off divides by zero. `Loudness` uses the same bounds and must change along with
    // these.
    const float minD = std::max(p.minDistance, 0.01f);
    alSourcef(s, AL_REFERENCE_DISTANCE, minD);
    alSourcef(s, AL_MAX_DISTANCE, std::max(p.maxDistance, minD + 0.001f));
    alSourcef(s, AL_ROLLOFF_FACTOR, p.rolloff);
    alSourcef(s, AL_SOURCE_RADIUS, std::max(p.radius, 0.0f));
}

// Gives `v` a source that plays from `offset` seconds. On failure `v.source` stays as it was.
bool AlOutput::StartSource(Voice& v, double offset) {
    const ALuint b = Buffer(v.clip);
    if (!b) return false;
    ALuint s = 0;
    // Clears any older error, so the check below speaks for the source creation alone.
    alGetError();
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR) return false;  // every source of the output is in use
    alSourcei(s, AL_BUFFER, static_cast<ALint>(b));
    alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
    Apply(s, v.params);
    if (offset > 0) alSourcef(s, AL_SEC_OFFSET, static_cast<float>(offset));
    alSourcePlay(s);
    v.source = s;
    return true;
}

// A new voice gets its source at once, even beyond `kMaxMixed`; the next `Update` ranks it with
// the others. If no source can be had, the voice is not kept.
uint32_t AlOutput::Play(Clip clip, const VoiceParams& params, bool loop) {
    if (mode_ == Mode::Closed || !clip || clip->samples.empty()) return 0;
    alcMakeContextCurrent(Ctx(context_));
    Voice v{std::move(clip), params, loop, 0, std::chrono::steady_clock::now()};
    if (!StartSource(v, 0)) return 0;
    // Ids count up and skip 0 when the counter wraps, since 0 means no voice.
    const uint32_t id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    voices_.emplace(id, std::move(v));
    return id;
}

// Unchanged parameters cost no OpenAL calls. A parked voice just stores the new ones: ranking
// reads them, and they are applied when it next gets a source.
void AlOutput::Set(uint32_t voice, const VoiceParams& params) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || it->second.params == params) return;
    it->second.params = params;
    if (!it->second.source) return;
    alcMakeContextCurrent(Ctx(context_));
    Apply(it->second.source, params);
}

void AlOutput::Stop(uint32_t voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (it->second.source) {
        alcMakeContextCurrent(Ctx(context_));
        alDeleteSources(1, &it->second.source);
    }
    voices_.erase(it);
}

void AlOutput::StopAll() {
    if (context_) alcMakeContextCurrent(Ctx(context_));
    for (auto& [id, v] : voices_)
        if (v.source) alDeleteSources(1, &v.source);
    voices_.clear();
}

// Judges by the clock alone, for voices without a source to ask. A loop does not finish.
bool AlOutput::Finished(const Voice& v, std::chrono::steady_clock::time_point now) const {
    return !v.loop && Seconds(now - v.started) >= v.clip->seconds();
}

// Works out the roll-off that OpenAL applies under the models set in `Apply`, so voices without a
// source can be ranked against those that have one.
float AlOutput::Loudness(const VoiceParams& p) {
    const float gain = std::clamp(p.gain, 0.0f, 1.0f);
    if (p.rolloff <= 0.0f) return gain;
    const float minD = std::max(p.minDistance, 0.01f);
    const float maxD = std::max(p.maxDistance, minD + 0.001f);
    const float d = std::clamp(glm::length(p.position), minD, maxD);
    // With gain 0.8, roll-off 1, minimum 1, maximum 11 and distance 6: 0.8 * (1 - 5 / 10) = 0.4.
    if (p.linear)
        return gain * std::clamp(1.0f - p.rolloff * (d - minD) / (maxD - minD), 0.0f, 1.0f);
    // With gain 1, roll-off 1, minimum 1 and distance 4: 1 / (1 + 3) = 0.25.
    return gain * minD / (minD + p.rolloff * (d - minD));
}

size_t AlOutput::mixedCount() const {
    return static_cast<size_t>(std::count_if(voices_.begin(), voices_.end(),
                                             [](const auto& v) { return v.second.source; }));
}

bool AlOutput::Mixed(uint32_t voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.source;
}

void AlOutput::Rank() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::pair<float, Voice*>> order;
    order.reserve(voices_.size());
    // The pointers stay valid because nothing is added to or erased from the map during ranking.
    for (auto& [id, v] : voices_) order.emplace_back(Loudness(v.params), &v);
    // The stable sort keeps equally loud voices in map order, so they do not trade sources from
    // frame to frame while the map is unchanged.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    size_t mixed = 0;
    for (auto& [loud, v] : order) {
        // Voices too faint to hear get no source even when there is room.
        const bool mix = loud > 1e-4f && mixed < kMaxMixed;
        if (mix && !v->source) {
            const double len = v->clip->seconds();
            double at = Seconds(now - v->started);
            // A loop resumes within its current pass: 7.5 seconds into a 2 second clip gives 1.5.
            if (v->loop && len > 0) at = std::fmod(at, len);
            StartSource(*v, at);
        } else if (!mix && v->source) {
            alDeleteSources(1, &v->source);
            v->source = 0;
        }
        // Counts sources that exist, so a voice whose start failed does not use up a place.
        if (v->source) ++mixed;
    }
}

// A voice with a source is judged by OpenAL's state, a parked one by the clock.
bool AlOutput::Playing(uint32_t voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    if (!it->second.source) return !Finished(it->second, std::chrono::steady_clock::now());
    alcMakeContextCurrent(Ctx(context_));
    ALint state = AL_STOPPED;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_INITIAL;
}

const VoiceParams* AlOutput::params(uint32_t voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second.params;
}

void AlOutput::RenderSilently() {
    const auto now = std::chrono::steady_clock::now();
    // The silent output keeps time with the clock, so clips end when they would have.
    int frames = static_cast<int>(std::min(Seconds(now - lastRender_), 1.0) * rate_);
    lastRender_ = now;
    scratch_.resize(2 * 4096);
    while (frames > 0) {
        // The sound is discarded, so one small buffer is reused: 10000 frames go as 4096, 4096 and
        // 1808.
        const int n = std::min(frames, 4096);
        alcRenderSamplesSOFT(Dev(device_), scratch_.data(), n);
        frames -= n;
    }
}

// Takes ownership of `systemDevice`; null asks for the silent output, which is also the fallback
// when the device cannot be started.
void AlOutput::MoveVoicesTo(void* systemDevice) {
    // One moment serves for all voices, so they stay in step with each other after the move.
    const auto now = std::chrono::steady_clock::now();
    // Sources and buffers belong to the old device and must go before `Start` overwrites its
    // handles.
    Shutdown();
    std::string error;
    bool ok = false;
    if (systemDevice) {
        ok = Start(systemDevice, false, ClipSynth::kRate, ALC_DONT_CARE_SOFT, error);
        if (ok) {
            mode_ = Mode::Device;
            eng::Log::Info("sound: playing on ",
                           alcGetString(Dev(device_), ALC_ALL_DEVICES_SPECIFIER));
        }
    }
    if (!ok) {
        ok = Start(alcLoopbackOpenDeviceSOFT(nullptr), true, ClipSynth::kRate, ALC_FALSE, error);
        mode_ = ok ? Mode::Silent : Mode::Closed;
        lastRender_ = now;
        // A device that just went may come straight back (a headset plugged in again).
        retry_ = kRetrySeconds;
        nextTry_ = now + After(retry_);
    }
    // Every voice goes on from where it would be by now.
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        const double len = v.clip->seconds();
        double at = Seconds(now - v.started);
        if (v.loop && len > 0) at = std::fmod(at, len);
        // The tests run in this order so that no source is requested without an output or for a
        // clip that has already ended.
        if (!ok || (!v.loop && at >= len) || !StartSource(v, at)) {
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
}

void AlOutput::Update() {
    if (mode_ == Mode::Closed) return;
    alcMakeContextCurrent(Ctx(context_));
    // A loopback output matches neither branch: its sound moves on only through `Render`.
    if (mode_ == Mode::Device) {
        ALCint connected = ALC_TRUE;
        if (alcIsExtensionPresent(Dev(device_), "ALC_EXT_disconnect"))
            alcGetIntegerv(Dev(device_), ALC_CONNECTED, 1, &connected);
        if (!connected) {
            eng::Log::Warning("sound: the audio output is gone; playing silently until it is back");
            MoveVoicesTo(nullptr);
        }
    } else if (mode_ == Mode::Silent) {
        RenderSilently();
        if (const auto now = std::chrono::steady_clock::now(); now >= nextTry_) {
            if (ALCdevice* dev = alcOpenDevice(nullptr)) {
                MoveVoicesTo(dev);
            } else {
                // A machine without a sound card keeps none: try less and less often.
                retry_ = std::min(retry_ * 2, kMaxRetrySeconds);
                nextTry_ = now + After(retry_);
            }
        }
    }
    // The move above may have found not even a silent output, leaving no context to query.
    if (mode_ == Mode::Closed) return;
    const auto now = std::chrono::steady_clock::now();
    for (auto it = voices_.begin(); it != voices_.end();) {
        ALint state = AL_PLAYING;
        if (it->second.source) alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
        const bool over = it->second.source ? state == AL_STOPPED : Finished(it->second, now);
        if (over) {
            if (it->second.source) alDeleteSources(1, &it->second.source);
            it = voices_.erase(it);
        } else {
            ++it;
        }
    }
    // Ranking comes last, so places freed by ended voices can go to parked ones in the same frame.
    Rank();
}

}  // namespace render
