#pragma once
#include <memory>
#include <string>
#include <vector>

namespace karanlik {

/// A sound as mono float samples in -1..1 at `ClipSynth::kRate`.
struct SynthClip {
    std::vector<float> samples;
    bool loopable = false;  ///< the end runs seamlessly into the start
    float seconds() const;
};

/// Makes every sound the game plays, from its name, so the game ships no sound files.
/// A clip's name picks its kind by the words it contains (English or the game's Turkish),
/// first match wins:
///   step, ayak, adim → footstep        door, kapi → creaking door     key, anahtar, pick,
///   coin, para → pick-up chime         chase, kovala, takip → chase   scream, cigl, jump,
///   korku → scream                     crow, karga → crows            glitch → glitch
///   flicker, flash, fener, light → flicker     music, muzik, menu → menu music
///   ambience, ambi, drone, wind, ruzgar, ses, sound → ambience drone
/// Any other name gets a short dull knock whose pitch comes from the name. The same name
/// always makes the same samples.
class ClipSynth {
public:
    static constexpr int kRate = 48000;

    enum class Kind {
        Footstep,
        Door,
        Pickup,
        Chase,
        Scream,
        Crow,
        Glitch,
        Flicker,
        Music,
        Drone,
        Knock
    };

    static Kind KindOf(const std::string& name);
    static const char* KindName(Kind kind);
    static SynthClip Make(const std::string& name);
};

}  // namespace karanlik
