#pragma once
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class AudioSource;
}

namespace game {

/// The creature's footfalls, at the creature: one heavy step each `adim` metres it moves, on
/// a 3D source that goes with it. Its breath is a looping source beside it (the creature's
/// sounds prefab). The player's heartbeat listens for the nearest object carrying this.
class CreatureSounds : public eng::Component {
public:
    eng::Ref<eng::AudioSource> kaynak;
    eng::ClipName adimSesi{"creature_step"};
    float adim = 1.6f;  ///< metres a step, above 0

    /// m/s over the last frame.
    float hiz = 0.0f;
    /// Metres walked since the last step.
    float yol = 0.0f;

    void OnStart();
    void OnFrame();

    static void Reflect(eng::Reflector<CreatureSounds>& r);

private:
    glm::vec3 last_{0.0f};
};

}  // namespace game
