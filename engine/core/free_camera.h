#pragma once
#include "engine/core/object.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {

/// Flies its object, a camera, for looking at a level without playing it: W A S D (or the
/// arrows) along the view, Q down and E up, the captured mouse turning it (the player's
/// sensitivity and invert Y apply), a gamepad's sticks likewise. It goes by real time, so it
/// flies the same whatever the time scale.
class FreeCamera : public Component {
public:
    float speed = 6.0f;                  ///< metres a second, above 0
    float degreesPerPixel = 0.2f;        ///< turn for a pixel of mouse movement
    float padDegreesPerSecond = 120.0f;  ///< turn at full deflection of the right stick

    void OnStart();
    void OnFrame();

    static void Reflect(Reflector<FreeCamera>& r);

private:
    float yaw_ = 0.0f, pitch_ = 0.0f;  // degrees; pitch + looks down
};

}  // namespace eng
