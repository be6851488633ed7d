#pragma once
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Collider;
}

namespace game {

/// A volume that makes objects vanish behind a full-screen scare image, with cursed sound 1
/// and the scene music starting over. Fires once, when the player walks in.
class doll3 : public eng::Component {
public:
    /// The scare image, removed 1.2 s after it shows.
    eng::Ref<eng::Object> img;
    std::vector<eng::Ref<eng::Object>> kaybolcaklar;

    void OnStart();
    void OnTriggerEnter(eng::Collider& other);

    static void Reflect(eng::Reflector<doll3>& r);
};

}  // namespace game
