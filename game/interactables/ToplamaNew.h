#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace game {
/// A key or broom that is picked up by tapping it within reach.
class ToplamaNew : public eng::Component {
public:
    /// The player is within reach this frame.
    bool can_Collectable = false;
    eng::Ref<eng::Transform> karakter;
    /// Reach distance, world units.
    float mesafe = 3.0f;
    bool broom = false;
    bool key = false;

    void OnFrame();
    void OnTap();

    static void Reflect(eng::Reflector<ToplamaNew>& r);
};

}  // namespace game
