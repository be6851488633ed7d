/*
 * Holds what colliders share: joining the physics world on load, the participation test and the
 * search for an owning body.
 */
#include "engine/physics/collider.h"

#include "engine/core/scene.h"
#include "engine/physics/body.h"
#include "engine/physics/world.h"

namespace eng {

WorldShape Collider::ComputeWorldShape() const {
    WorldShape s;
    s.box.center = transform().TransformPoint(center);
    // The base class has no extent, so its shape is a point.
    s.box.half = glm::vec3(0.0f);
    s.bounds = s.box.Bounds();
    return s;
}

bool Collider::participating() const {
    return enabled && alive() && object().alive() && object().activeInHierarchy();
}

Body* Collider::attachedBody() const {
    // Starts at the collider's own object, so the nearest living body up the hierarchy wins.
    for (Object* o = &object(); o; o = o->parent())
        if (Body* b = o->GetComponent<Body>(); b && b->alive()) return b;
    return nullptr;
}

void Collider::OnLoad() {
    if (Scene* s = scene()) PhysicsWorld::Of(*s).Add(*this);
}

}  // namespace eng
