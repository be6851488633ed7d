/*
 * Turns a clip name into mono samples at the synthesizer's rate. MakeClip looks up the clip's row
 * and either synthesizes it or has LoadSoundFile decode the file the row names. Decoding checks
 * the header first, then mixes the channels down block by block, and resamples last if the rates
 * differ.
 */
#include "render/sound_file.h"

#ifndef __EMSCRIPTEN__
#include <sndfile.h>
#endif

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/safe_file.h"

namespace render {

#ifdef __EMSCRIPTEN__
// The browser build carries no decoder: its clips are all synthesized.
bool LoadSoundFile(const std::filesystem::path& file, SynthClip&, std::string& error) {
    // The clip is left untouched, so in this build a row that names a file ends in MakeClip's
    // silent branch.
    error = file.generic_string() + ": sound files are not read in the browser build";
    return false;
}
#else
bool LoadSoundFile(const std::filesystem::path& file, SynthClip& out, std::string& error) {
    std::string why;
    const int fd = eng::SafeFile::OpenRead(file, why);
    if (fd < 0) {
        error = file.generic_string() + ": " + why;
        return false;
    }
    SF_INFO info{};
    // SF_TRUE hands the descriptor to libsndfile, so sf_close closes it as well and nothing here
    // may close it again.
    std::unique_ptr<SNDFILE, decltype(&sf_close)> f(sf_open_fd(fd, SFM_READ, &info, SF_TRUE),
                                                    &sf_close);
    if (!f) {
        error = file.generic_string() + ": " + sf_strerror(nullptr);
        return false;
    }
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0) {
        error = file.generic_string() + ": no sound in it";
        return false;
    }
    // What the header declares, bounded before anything is allocated or resampled for it.
    if (info.samplerate < kMinSoundRate || info.samplerate > kMaxSoundRate ||
        static_cast<double>(info.frames) > kMaxSoundSeconds * info.samplerate) {
        error = file.generic_string() + ": declares " + std::to_string(info.frames) +
                " frames at " + std::to_string(info.samplerate) + " Hz; sounds of " +
                std::to_string(kMinSoundRate) + " to " + std::to_string(kMaxSoundRate) +
                " Hz and at most " + std::to_string(static_cast<int>(kMaxSoundSeconds)) +
                " s are read";
        return false;
    }
    // Down to one channel as it is read, a block at a time: the voice is placed in the scene,
    // not the file.
    const auto channels = static_cast<size_t>(info.channels);
    // Counted in frames, not samples: a stereo block holds 4096 * 2 = 8192 floats.
    constexpr sf_count_t kBlock = 4096;
    std::vector<float> block(static_cast<size_t>(kBlock) * channels);
    std::vector<float> mono;
    mono.reserve(static_cast<size_t>(info.frames));
    for (sf_count_t n; (n = sf_readf_float(f.get(), block.data(), kBlock)) > 0;) {
        // The declared frame count caps what is kept, so a stream that decodes to more than its
        // header says cannot outgrow the bound checked above. A shorter one just gives a shorter
        // clip.
        for (sf_count_t i = 0; i < n && mono.size() < static_cast<size_t>(info.frames); ++i) {
            float sum = 0;
            for (size_t c = 0; c < channels; ++c)
                sum += block[static_cast<size_t>(i) * channels + c];
            // The mean, not the sum, keeps the mix within the range of its channels: 0.5 and 0.3
            // give 0.4.
            mono.push_back(sum / static_cast<float>(channels));
        }
    }
    // Interpolation needs two neighbours, and with fewer than two samples the size() - 2 below
    // would wrap round.
    if (info.samplerate == ClipSynth::kRate || mono.size() < 2) {
        out.samples = std::move(mono);
        return true;
    }
    // Source samples per output sample. Were kRate 48000, a 24000 Hz file would give a step of
    // 0.5, and 100 samples would become 200.
    const double step = static_cast<double>(info.samplerate) / ClipSynth::kRate;
    const auto n = static_cast<size_t>(static_cast<double>(mono.size()) / step);
    out.samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const double at = static_cast<double>(i) * step;
        // Stops at the last pair, so that k + 1 stays inside the array.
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
    // The loader fills in samples alone; the loop flag comes from the row, for silence too.
    clip.loopable = row.loop;
    return clip;
}

}  // namespace render
