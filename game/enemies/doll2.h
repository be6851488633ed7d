#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Animator;
class Collider;
}  // namespace eng

namespace game {

/// A volume that shows the doll with cursed sound 2, stops the scene music, shakes the
/// camera and arms the next volume. Fires once, when the player walks in.
class doll2 : public eng::Component {
public:
    eng::Ref<eng::Object> doll;
    eng::Ref<eng::Object> trigger2;
    /// The camera's state machine, with its trigger "shake".
    eng::Ref<eng::Animator> Kamera;

    void OnStart();
    void OnTriggerEnter(eng::Collider& other);

    static void Reflect(eng::Reflector<doll2>& r);
};

}  // namespace game
