/*
 * Sums playing clips into stereo blocks and works out the left and right gains of a positioned
 * sound. A voice keeps its clip alive and its read position between blocks, so successive Mix
 * calls continue it without a gap. Gains are plain numbers to the mixer; a caller computes them
 * with SpatialGain and passes them in.
 */
#include "render/mixer.h"

#include <algorithm>
#include <cmath>

namespace karanlik {

uint32_t Mixer::Play(Clip clip, float left, float right, bool loop) {
    if (!clip || clip->samples.empty()) return 0;
    const uint32_t id = nextId_++;
    // The counter skips 0 when it wraps, as 0 means that nothing was started.
    if (nextId_ == 0) nextId_ = 1;
    voices_.push_back({id, std::move(clip), 0, left, right, loop});
    return id;
}

void Mixer::SetGains(uint32_t voice, float left, float right) {
    for (auto& v : voices_)
        if (v.id == voice) {
            v.left = left;
            v.right = right;
        }
}

void Mixer::Stop(uint32_t voice) {
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void Mixer::StopAll() { voices_.clear(); }

bool Mixer::Playing(uint32_t voice) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.id == voice; });
}

void Mixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    for (auto& v : voices_) {
        const std::vector<float>& s = v.clip->samples;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= s.size()) {
                if (!v.loop) break;
                // Play refuses empty clips, so index 0 exists after the wrap. A looping clip of 3
                // samples fills 5 frames with 0, 1, 2, 0, 1.
                v.position = 0;
            }
            const float x = s[v.position++];
            out[2 * f] += x * v.left;
            out[2 * f + 1] += x * v.right;
        }
    }
    std::erase_if(voices_,
                  [](const Voice& v) { return !v.loop && v.position >= v.clip->samples.size(); });
    // Clamping waits for the full sum, so 0.8 + 0.7 - 0.6 still gives 0.9.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

SpatialGain SpatialGain::For(float volume, float blend, float distance, float side,
                             float minDistance, float maxDistance, bool linear) {
    volume = std::max(volume, 0.0f);
    blend = std::clamp(blend, 0.0f, 1.0f);
    minDistance = std::max(minDistance, 0.01f);
    // Keeps the range ordered, as std::clamp requires.
    maxDistance = std::max(maxDistance, minDistance);
    const float d = std::clamp(distance, minDistance, maxDistance);
    const float falloff =
        linear ? 1.0f - (d - minDistance) / std::max(maxDistance - minDistance, 1e-4f)
               : minDistance / d;
    // With minimum 1, distance 4 and blend 0.5, the logarithmic falloff of 0.25 gives 0.625 of the
    // volume.
    const float g = volume * (1.0f - blend + blend * falloff);
    // Equal-power pan, only as far as the sound is 3D.
    const float pan = std::clamp(side, -1.0f, 1.0f) * blend;
    // Maps pan -1..1 to 0..π/2. The factor √2 below makes a centred sound 1 on both sides, and a
    // hard-panned one 1.41 on one.
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    return {g * std::cos(angle) * 1.41421356f, g * std::sin(angle) * 1.41421356f};
}

}  // namespace karanlik
