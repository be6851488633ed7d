#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class AudioSource;
}

namespace game {
/// A spare battery lying in the level; tapping it, at any distance, takes it, with the
/// pick-up sound on the player's source (`ses`, where the level gives one).
class FenerTik : public eng::Component {
public:
    eng::Ref<eng::AudioSource> ses;
    eng::ClipName alma{"battery_pickup"};

    void OnTap();

    static void Reflect(eng::Reflector<FenerTik>& r);
};

}  // namespace game
