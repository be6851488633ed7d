#include "render/sound_file.h"

#ifndef __EMSCRIPTEN__
#include <sndfile.h>
#endif

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/log.h"

namespace karanlik {

#ifdef __EMSCRIPTEN__
// The browser build carries no decoder: its clips are all synthesized.
bool LoadSoundFile(const std::filesystem::path& file, SynthClip&, std::string& error) {
    error = file.generic_string() + ": sound files are not read in the browser build";
    return false;
}
#else
bool LoadSoundFile(const std::filesystem::path& file, SynthClip& out, std::string& error) {
    SF_INFO info{};
    std::unique_ptr<SNDFILE, decltype(&sf_close)> f(sf_open(file.string().c_str(), SFM_READ, &info),
                                                    &sf_close);
    if (!f) {
        error = file.generic_string() + ": " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
        error = file.generic_string() + ": no sound in it";
        return false;
    }
    const auto channels = static_cast<size_t>(info.channels);
    std::vector<float> frames(static_cast<size_t>(info.frames) * channels);
    const sf_count_t read = sf_readf_float(f.get(), frames.data(), info.frames);
    // Down to one channel: the voice is placed in the scene, not the file.
    std::vector<float> mono(static_cast<size_t>(std::max<sf_count_t>(read, 0)));
    for (size_t i = 0; i < mono.size(); ++i) {
        float sum = 0;
        for (size_t c = 0; c < channels; ++c) sum += frames[i * channels + c];
        mono[i] = sum / static_cast<float>(channels);
    }
    if (info.samplerate == ClipSynth::kRate || mono.size() < 2) {
        out.samples = std::move(mono);
        return true;
    }
    const double step = static_cast<double>(info.samplerate) / ClipSynth::kRate;
    const auto n = static_cast<size_t>(static_cast<double>(mono.size()) / step);
    out.samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double at = static_cast<double>(i) * step;
        const auto k = std::min(static_cast<size_t>(at), mono.size() - 2);
        const auto frac = static_cast<float>(at - static_cast<double>(k));
        out.samples[i] = mono[k] * (1 - frac) + mono[k + 1] * frac;
    }
    return true;
}
#endif

SynthClip MakeClip(const std::string& name, const std::filesystem::path& contentRoot) {
    const eng::ClipRow row = eng::ClipTable::Content().RowOf(name);
    if (row.file.empty()) return ClipSynth::Make(row);
    SynthClip clip;
    std::string error;
    if (!LoadSoundFile(contentRoot / row.file, clip, error)) {
        eng::Log::Error("clip ", name, ": ", error, "; it plays as silence");
        clip.samples.assign(static_cast<size_t>(row.seconds * ClipSynth::kRate), 0.0f);
    }
    clip.loopable = row.loop;
    return clip;
}

}  // namespace karanlik
