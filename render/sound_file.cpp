#include "render/sound_file.h"

#include <SDL2/SDL.h>

#include <memory>
#include <vector>

#include "engine/core/log.h"

namespace karanlik {

bool LoadSoundFile(const std::filesystem::path& file, SynthClip& out, std::string& error) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &spec, &buffer, &bytes)) {
        error = file.generic_string() + ": " + SDL_GetError();
        return false;
    }
    std::unique_ptr<Uint8, decltype(&SDL_FreeWAV)> wav(buffer, &SDL_FreeWAV);
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, 1,
                          ClipSynth::kRate) < 0) {
        error = file.generic_string() + ": " + SDL_GetError();
        return false;
    }
    std::vector<Uint8> work(static_cast<size_t>(bytes) * static_cast<size_t>(cvt.len_mult));
    std::copy(buffer, buffer + bytes, work.begin());
    cvt.buf = work.data();
    cvt.len = static_cast<int>(bytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        error = file.generic_string() + ": " + SDL_GetError();
        return false;
    }
    const size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes;
    const auto* samples = reinterpret_cast<const float*>(work.data());
    out.samples.assign(samples, samples + converted / sizeof(float));
    return true;
}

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
