#pragma once
#include "engine/physics/collider.h"

namespace eng {

/// An oriented box collider: `size` metres along the object's local axes, scaled with it.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  ///< full extents, local metres [Limit: >= 0]

    WorldShape ComputeWorldShape() const override;
};

}  // namespace eng
