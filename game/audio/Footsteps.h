#pragma once
#include <string>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class AudioSource;
class Body;
}  // namespace eng

namespace game {

/// The player's own footsteps, while its object is shown (the joystick shows it while the
/// player walks): the source's own clip plays as the player sets off (it plays when shown),
/// then one step each `adim` metres walked, so a sprint steps faster, in the clip of the floor
/// underfoot, "footstep_<material>" of the visual the player stands on, or `varsayilan` where
/// that floor has no such clip.
class Footsteps : public eng::Component {
public:
    /// Plays the steps.
    eng::Ref<eng::AudioSource> kaynak;
    /// The player: its body gives the speed, its feet the floor.
    eng::Ref<eng::Body> karakter;
    eng::ClipName varsayilan{"footstep"};
    float adim = 1.8f;   ///< metres a step, above 0
    float yavas = 0.5f;  ///< m/s; standing still below it

    /// The floor's material underfoot ("" for none or a bare floor).
    std::string zemin;
    /// The clip of the last step.
    std::string sonAdim;
    /// Seconds between steps at the present speed; 0 while standing.
    float aralik = 0.0f;
    /// Seconds to the next step.
    float sonraki = 0.0f;

    void OnFrame();

    /// The clip a step on `material` plays.
    std::string ClipFor(const std::string& material) const;

    static void Reflect(eng::Reflector<Footsteps>& r);

private:
    std::string FloorMaterial() const;
    double setOff_ = -1;  ///< when the source last played its setting-off step
};

}  // namespace game
