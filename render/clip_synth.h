#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/clip_kind.h"

namespace karanlik {

/// A sound as mono float samples in -1..1 at `ClipSynth::kRate`.
struct SynthClip {
    std::vector<float> samples;
    bool loopable = false;  ///< the end runs seamlessly into the start
    float seconds() const;
};

/// Makes every sound the game plays, from its name, so the game ships no sound files. The
/// name picks the kind of sound and its length (eng::ClipKindOf) and seeds its noise, so the
/// same name always makes the same samples.
class ClipSynth {
public:
    static constexpr int kRate = 48000;

    using Kind = eng::ClipKind;

    static Kind KindOf(const std::string& name);
    static const char* KindName(Kind kind);
    static SynthClip Make(const std::string& name);
};

}  // namespace karanlik
