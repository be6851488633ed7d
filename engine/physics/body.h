#pragma once
#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace eng {

/// Makes an object a moving participant of physics: its colliders move with it, touch
/// triggers and, unless kinematic, fall and are stopped by solid colliders.
/// A kinematic body is moved only by code (`Move`, `Teleport`, a navigation agent); a
/// dynamic one is integrated every physics step from `velocity` with gravity, sliding
/// along whatever it meets (its capsule collider is its shape).
class Body : public Component {
public:
    bool kinematic = false;
    /// Position constraints per axis (x, y, z): a frozen axis never changes by physics or
    /// `Move`. All three frozen: the body cannot move at all.
    glm::bvec3 freezePosition{false, false, false};
    bool useGravity = true;
    /// Metres per second; integrated by the physics step for dynamic bodies.
    glm::vec3 velocity{0.0f};

    /// Freezes or frees all three axes at once.
    void FreezeAll(bool frozen) { freezePosition = glm::bvec3(frozen); }
    bool frozen() const { return freezePosition.x && freezePosition.y && freezePosition.z; }
    /// True when the last move ended standing on something (or where no floor exists below
    /// at all, so a level without floor colliders does not drop its player into the void).
    bool grounded() const { return grounded_; }

    /// Moves by `delta` (metres, world) as a character: slides along solid colliders and
    /// never passes through them; frozen axes are dropped. Returns the distance moved.
    glm::vec3 Move(const glm::vec3& delta);
    /// Places the body at `position` at once, without sweeping through what lies between,
    /// and stops it. Works even when frozen (a teleport is a placement, not a motion).
    void Teleport(const glm::vec3& position);

    void OnLoad();

private:
    friend class PhysicsWorld;
    bool grounded_ = false;
    bool registered_ = false;
};

}  // namespace eng
