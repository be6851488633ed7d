#pragma once
#include "engine/core/app.h"

namespace eng {

/// Frame step 4, once per physics step after the OnPhysicsStep hooks: dynamic bodies move,
/// then the trigger enters that began are sent to both objects.
class PhysicsSystem : public EngineSystem {
public:
    void PhysicsStep(Scene& scene) override;
};

}  // namespace eng
