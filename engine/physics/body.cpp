/*
 * Applies requested motion to a body: frozen axes are zeroed first, then a solid capsule goes
 * through the physics world, and anything else is translated directly without collision.
 */
#include "engine/physics/body.h"

#include "engine/core/scene.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/world.h"

namespace eng {

void Body::OnLoad() {
    if (Scene* s = scene()) PhysicsWorld::Of(*s).AddBody(*this);
}

glm::vec3 Body::Move(const glm::vec3& delta) {
    glm::vec3 d = delta;
    for (int i = 0; i < 3; ++i)
        if (freezePosition[i]) d[i] = 0.0f;
    if (d == glm::vec3(0.0f)) return d;
    auto* cap = object().GetComponent<CapsuleCollider>();
    Scene* s = scene();
    if (cap && s && !cap->isTrigger && cap->participating()) {
        const MoveResult r = PhysicsWorld::Of(*s).MoveCapsule(*cap, d);
        // Only this path refreshes grounded_; the early return and the plain translation keep the
        // previous value.
        grounded_ = r.grounded;
        return r.moved;
    }
    transform().Translate(d);
    return d;
}

void Body::Teleport(const glm::vec3& position) {
    transform().SetPosition(position);
    velocity = glm::vec3(0.0f);
}

}  // namespace eng
