#pragma once
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Collider;
}

namespace game {

/// The maze's key with the creature behind it: picking it up (silently) counts a key and
/// turns the camera round to the creature for 1.5 s. Sits on the player.
class jumpdonme : public eng::Component {
public:
    /// The creature behind the key.
    eng::Ref<eng::Object> slenderaktif;
    /// What the camera is turned to.
    eng::Ref<eng::Transform> slender;
    eng::Ref<eng::Transform> Kamera;
    /// Look-at countdown, seconds: the camera is held while it is 5 or more.
    float sure = 1.0f;

    void OnStart();
    void OnFrame();
    void OnTriggerEnter(eng::Collider& other);

    static void Reflect(eng::Reflector<jumpdonme>& r);

private:
    eng::Sequence Varnok3();
};

}  // namespace game
