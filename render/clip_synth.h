#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip_table.h"

namespace render {

/// A sound as mono float samples in -1..1 at `ClipSynth::kRate`.
struct SynthClip {
    std::vector<float> samples;
    bool loopable = false;  ///< the end runs seamlessly into the start
    float seconds() const;
};

/// Makes the sounds the game plays, so the game needs no sound files. A clip's row of the
/// clip table (content/sounds.json) gives the recipe, the length and the seed of its noise
/// (a clip without one is a knock, eng::ClipTable::Missing). The same row always makes the
/// same samples.
class ClipSynth {
public:
    static constexpr int kRate = 48000;

    using Kind = eng::ClipKind;

    static const char* KindName(Kind kind);
    /// The clip called `name`, by its row of the content's clip table.
    static SynthClip Make(const std::string& name);
    static SynthClip Make(const eng::ClipRow& row);
};

}  // namespace render
