#pragma once
#include "engine/physics/collider.h"

namespace eng {

/// An upright capsule collider along the object's local Y axis (players, creatures).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  ///< metres [Limit: > 0]
    float height = 2.0f;  ///< metres from end to end, at least 2 × radius

    WorldShape ComputeWorldShape() const override;
};

}  // namespace eng
