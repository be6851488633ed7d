#pragma once
#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/physics/shapes.h"

namespace eng {

class Body;

/// A collider's shape placed in the world at the moment it was computed.
struct WorldShape {
    enum class Kind { Box, Capsule };
    Kind kind = Kind::Box;
    Obb box;
    Capsule capsule;
    Aabb bounds;
};

/// Base of the collider components. A collider takes part in physics (contacts, triggers,
/// ray casts, the navigation mesh) while its object is active in the hierarchy, alive and
/// the collider is enabled. A collider on an object with a `Body` (or under one) moves with
/// it; every other collider is static scenery, which may still be moved by animation.
class Collider : public Component {
public:
    /// Shape centre in the object's local space, metres.
    glm::vec3 center{0.0f};
    /// A trigger reports overlaps (OnTriggerEnter) instead of blocking. May change at run
    /// time: a swinging door turns its collider into a trigger and back.
    bool isTrigger = false;
    /// Architecture that never moves (a layout's walls and floors): its world shape is read
    /// once instead of every frame. Anything game code may move keeps this false.
    bool fixedInPlace = false;

    /// The shape in world space, from the transform as it is now.
    virtual WorldShape ComputeWorldShape() const;
    /// True while the collider takes part in physics.
    bool participating() const;
    /// The body this collider moves with, or null for static scenery.
    Body* attachedBody() const;

    /// Joins the scene's physics world.
    void OnLoad();

private:
    friend class PhysicsWorld;
    int slot_ = -1;  // index in the physics world, -1 when not registered
};

}  // namespace eng
