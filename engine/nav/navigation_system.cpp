/*
 * Passes scene building and the navigation step on to the scene's own NavWorld.
 */
#include "engine/nav/navigation_system.h"

#include "engine/core/time.h"
#include "engine/nav/nav_world.h"

namespace eng {

void NavigationSystem::SceneBuilt(Scene& scene) { NavWorld::Of(scene).Build(scene); }

void NavigationSystem::Navigation(Scene& scene) {
    NavWorld& w = NavWorld::Of(scene);
    // Doors go first, so agents move after this step's door changes.
    w.UpdateDoors();
    w.MoveAgents(Time::delta());
}

}  // namespace eng
