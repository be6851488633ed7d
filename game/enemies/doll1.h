#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Collider;
}

namespace game {

/// One of a pair of volumes: the first reveals the doll and arms the second, which removes
/// the doll with a cursed sound. Each fires once, when the player walks in.
class doll1 : public eng::Component {
public:
    eng::Ref<eng::Object> doll;
    /// The next volume of the pair (the first one's only).
    eng::Ref<eng::Object> trigger2;
    /// True for the volume that removes the doll.
    bool kapama = false;

    void OnStart();
    void OnTriggerEnter(eng::Collider& other);

    static void Reflect(eng::Reflector<doll1>& r);
};

}  // namespace game
