/*
 * Advances the scene's physics world by one fixed step, then sends its trigger enters.
 */
#include "engine/physics/physics_system.h"

#include "engine/core/time.h"
#include "engine/physics/world.h"

namespace eng {

void PhysicsSystem::PhysicsStep(Scene& scene) {
    PhysicsWorld& w = PhysicsWorld::Of(scene);
    w.Step(Time::fixedDelta);
    w.SendTriggerEnters(scene);
}

}  // namespace eng
