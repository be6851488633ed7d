#pragma once
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/physics/physics.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// The mirror: looking at it from within 5 units shows the doll in it, with a cursed sound
/// each time the look begins; after the second look it no longer reacts. The mirror is an
/// object tagged "ayna" with a box collider.
class AynaKod : public eng::Component {
public:
    /// This frame's ray cast from the camera.
    eng::RaycastHit HitInfo;
    eng::Ref<eng::Object> Doll;
    eng::Ref<eng::Transform> cameraTransform;
    /// The mirror was looked at last frame.
    bool sesonce = false;
    /// Mirror scares so far.
    int32_t kackez = 0;

    void OnStart();
    void OnFrame();

    /// Counts one mirror scare and plays its sound.
    void SesCalistirOnce();

    static void Reflect(eng::Reflector<AynaKod>& r);
};

}  // namespace game
