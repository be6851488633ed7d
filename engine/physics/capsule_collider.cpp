/*
 * Derives a capsule's world shape from the object's matrix, keeping it round under uneven scale by
 * taking the larger of the X and Z scales.
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>

namespace eng {

WorldShape CapsuleCollider::ComputeWorldShape() const {
    const glm::mat4 m = transform().localToWorld();
    const glm::vec3 c(m * glm::vec4(center, 1.0f));
    const glm::vec3 col1(m[1]);
    const float sy = glm::length(col1);
    const glm::vec3 up = sy > 1e-8f ? col1 / sy : glm::vec3(0.0f, 1.0f, 0.0f);
    const float sr = std::max(glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[2])));
    const float r = std::abs(radius) * sr;
    // Raising h to the diameter keeps half from going negative; radius 0.5 with height 0.6 becomes
    // a sphere.
    const float h = std::max(std::abs(height) * sy, 2.0f * r);
    const float half = h * 0.5f - r;
    WorldShape s;
    s.kind = WorldShape::Kind::Capsule;
    s.capsule = {c - up * half, c + up * half, r};
    s.bounds = s.capsule.Bounds();
    return s;
}

}  // namespace eng
