/*
 * Forwards ray casts to the active scene's physics world; with no active scene the hit is reset,
 * so no earlier result lingers in it.
 */
#include "engine/physics/physics.h"

#include "engine/core/app.h"
#include "engine/physics/world.h"

namespace eng {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      RaycastHit& hit, bool includeTriggers) {
    Scene* s = Scenes::Active();
    if (!s) {
        hit = RaycastHit{};
        return false;
    }
    return PhysicsWorld::Of(*s).Raycast(origin, direction, maxDistance, hit, includeTriggers);
}

}  // namespace eng
