#pragma once
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/physics/body.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// The player's first-person controller: walks the body from `RunAxis` in physics steps
/// and turns the view from `LookAxis` every frame.
/// Needs a `Body` (not kinematic) and a `CapsuleCollider` on its object, and a camera
/// below it (`camera`, or the first child camera).
class FirstPersonController : public eng::Component {
public:
    /// Move input: x strafe (right +), y walk (forward +), each in [-1, 1].
    glm::vec2 RunAxis{0.0f};
    /// Look input: screen pixels dragged this frame, x right +, y up +.
    glm::vec2 LookAxis{0.0f};

    float ForwardSpeed = 8.0f;   ///< m/s; the sprint changes it at run time
    float BackwardSpeed = 4.0f;  ///< m/s
    float StrafeSpeed = 4.0f;    ///< m/s
    /// Degrees per pixel of drag; no default, the scene sets them.
    float XSensitivity = 0.0f;
    float YSensitivity = 0.0f;
    float MinimumX = -90.0f;  ///< pitch range, degrees (negative looks up)
    float MaximumX = 90.0f;
    /// Lets the input steer while not grounded.
    bool airControl = false;
    float acceleration = 60.0f;  ///< m/s² towards the chosen speed
    float deceleration = 20.0f;  ///< m/s² to rest without input
    /// The view that pitches; found below the object when not set.
    eng::Ref<eng::Transform> camera;

    /// The speed the last non-zero input chose.
    float currentTargetSpeed() const { return currentTargetSpeed_; }
    /// Places the player at `position` at once (teleports, the runner).
    void Teleport(const glm::vec3& position);

    void OnStart();
    void OnFrame();
    void OnPhysicsStep();

    static void Reflect(eng::Reflector<FirstPersonController>& r);

private:
    eng::Ref<eng::Body> body_;
    float currentTargetSpeed_ = 8.0f;
};

}  // namespace game
