#pragma once
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Collider;
}

namespace game {

/// Glitch scares by the tag of the volume the player walks into: a creature flashing up, the
/// distorted view with its sound, a creature model that lingers after a glitch, and the tall
/// creature. Sits on the player.
class sl1 : public eng::Component {
public:
    eng::Ref<eng::Object> slender1;
    /// The distorted view.
    eng::Ref<eng::Object> glitchkamera;
    eng::Ref<eng::Object> glitchses;
    eng::Ref<eng::Object> uzunyrtk;
    /// Stays shown once the tall creature has come and gone.
    eng::Ref<eng::Object> hepacikolanmodelses;
    /// Shown with the second glitch; stays until "glitchcik" or the tall creature.
    eng::Ref<eng::Object> slendermanmodelhepacikolan;

    void OnStart();
    void OnTriggerEnter(eng::Collider& other);

    static void Reflect(eng::Reflector<sl1>& r);

private:
    eng::Sequence Varnok();
    eng::Sequence gl1();
    eng::Sequence gl2();
    eng::Sequence uzuns();
};

}  // namespace game
