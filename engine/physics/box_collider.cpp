/*
 * Derives a box's world shape by splitting each matrix column into a unit axis and a length.
 */
#include "engine/physics/box_collider.h"

namespace eng {

WorldShape BoxCollider::ComputeWorldShape() const {
    const glm::mat4 m = transform().localToWorld();
    WorldShape s;
    s.kind = WorldShape::Kind::Box;
    s.box.center = glm::vec3(m * glm::vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 col(m[i]);
        const float len = glm::length(col);
        glm::vec3 unit(0.0f);
        unit[i] = 1.0f;
        s.box.axes[i] = len > 1e-8f ? col / len : unit;
        // Scale lives here because the axes are unit: size 2 under scale 3 gives half 3.
        s.box.half[i] = std::abs(size[i]) * 0.5f * len;
    }
    s.bounds = s.box.Bounds();
    return s;
}

}  // namespace eng
