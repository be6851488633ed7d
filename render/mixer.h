#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "render/clip_synth.h"

namespace karanlik {

/// Mixes playing voices into interleaved stereo float frames. Not thread-safe by itself:
/// the audio device locks around every call.
class Mixer {
public:
    using Clip = std::shared_ptr<const SynthClip>;

    /// Starts `clip`; returns the voice's id (never 0).
    uint32_t Play(Clip clip, float left, float right, bool loop);
    /// New gains for a playing voice; ignored for one that has ended.
    void SetGains(uint32_t voice, float left, float right);
    void Stop(uint32_t voice);
    void StopAll();
    bool Playing(uint32_t voice) const;
    size_t voiceCount() const { return voices_.size(); }

    /// Adds every voice into `out` (`frames` × 2 floats, overwritten), clamped to -1..1;
    /// voices that reach their end without looping are dropped.
    void Mix(float* out, int frames);

private:
    struct Voice {
        uint32_t id;
        Clip clip;
        size_t position = 0;
        float left, right;
        bool loop;
    };
    std::vector<Voice> voices_;
    uint32_t nextId_ = 1;
};

/// Gain and pan of a 3D sound heard from the camera.
struct SpatialGain {
    float left = 1, right = 1;

    /// `volume` of a source at `distance` metres whose direction from the ear has `side`
    /// (-1 left .. 1 right). `blend` 0 is flat 2D, 1 fully 3D. Logarithmic roll-off falls as
    /// min / distance beyond `minDistance`; linear falls to 0 at `maxDistance`. Beyond
    /// `maxDistance` nothing more is lost.
    static SpatialGain For(float volume, float blend, float distance, float side, float minDistance,
                           float maxDistance, bool linear);
};

}  // namespace karanlik
