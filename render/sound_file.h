#pragma once
#include <filesystem>
#include <string>

#include "render/clip_synth.h"

namespace render {

/// The rates a sound file may have [Hz]: below the lowest, a few bytes of file resample to
/// minutes of clip.
constexpr int kMinSoundRate = 4000;
constexpr int kMaxSoundRate = 96000;
/// The longest a sound file may be [s], as long as a clip may play: at 48 kHz, 110 MB of clip.
constexpr double kMaxSoundSeconds = 600.0;

/// Reads a sound file (WAV, Ogg Vorbis, FLAC: whatever libsndfile reads, any channels) into a
/// mono clip at `ClipSynth::kRate`. False with `error` when the file cannot be read, is no
/// regular file (a FIFO or a device is refused without waiting), or its header declares a
/// rate or a length past the limits above.
bool LoadSoundFile(const std::filesystem::path& file, SynthClip& out, std::string& error);

/// The clip called `name` as the window plays it: its row's sound file (under `contentRoot`),
/// else synthesized. A file that cannot be read is logged and plays as silence of the row's
/// length, so the window keeps the same time as a headless run.
SynthClip MakeClip(const std::string& name, const std::filesystem::path& contentRoot);

}  // namespace render
