#pragma once
#include <filesystem>
#include <string>

#include "render/clip_synth.h"

namespace karanlik {

/// Reads a sound file (WAV, Ogg Vorbis, FLAC: whatever libsndfile reads, any rate and channels) into a mono clip at
/// `ClipSynth::kRate`. False with `error` when the file cannot be read.
bool LoadSoundFile(const std::filesystem::path& file, SynthClip& out, std::string& error);

/// The clip called `name` as the window plays it: its row's sound file (under `contentRoot`),
/// else synthesized. A file that cannot be read is logged and plays as silence of the row's
/// length, so the window keeps the same time as a headless run.
SynthClip MakeClip(const std::string& name, const std::filesystem::path& contentRoot);

}  // namespace karanlik
