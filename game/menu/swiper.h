#pragma once
#include <optional>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// Turns a camera by dragging a finger: the further from where the drag began, the faster
/// it turns; a finger held still turns nothing. Pitch stays within ±80 degrees.
class swiper : public eng::Component {
public:
    /// The touch where the current drag began; empty between drags.
    std::optional<eng::Pointer> initTouch;
    eng::Ref<eng::Transform> cam;  ///< the camera to turn
    float rotX = 0;                ///< pitch, degrees
    float rotY = 0;                ///< yaw, degrees
    float rotSpeed = 0.5f;
    float dir = -1.0f;

    static void Reflect(eng::Reflector<swiper>& r);

    void OnStart();
    void OnPhysicsStep();
};

}  // namespace game
