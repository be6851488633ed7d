#pragma once
#include <glm/glm.hpp>

namespace eng {

/// An axis-aligned box in world space.
struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

/// An oriented box: centre, unit axes (the columns of `axes`) and half extents along them.
struct Obb {
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 half{0.5f};
    Aabb Bounds() const;
};

/// A capsule: the segment a–b swept by a sphere of `radius`.
struct Capsule {
    glm::vec3 a{0.0f};
    glm::vec3 b{0.0f};
    float radius = 0.5f;
    Aabb Bounds() const;
};

/// How far a shape must move along `normal` to stop overlapping another.
struct Contact {
    glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< unit, pointing out of the other shape
    float depth = 0.0f;                  ///< metres, > 0 when overlapping
};

namespace geom {
/// Distance along the ray to the first surface, or a negative value on a miss. A ray that
/// starts inside the shape does not hit it (the camera inside the player's capsule).
float RayObb(const glm::vec3& origin, const glm::vec3& dir, const Obb& box, glm::vec3* normal);
float RayCapsule(const glm::vec3& origin, const glm::vec3& dir, const Capsule& cap,
                 glm::vec3* normal);

/// Closest points between segments p1–q1 and p2–q2.
void ClosestSegmentSegment(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                           const glm::vec3& q2, glm::vec3& c1, glm::vec3& c2);
glm::vec3 ClosestPointOnSegment(const glm::vec3& a, const glm::vec3& b, const glm::vec3& p);

/// Overlap tests; on overlap `out` tells how to push the first shape out of the second.
bool CapsuleObb(const Capsule& cap, const Obb& box, Contact& out);
bool CapsuleCapsule(const Capsule& c1, const Capsule& c2, Contact& out);
bool ObbObb(const Obb& a, const Obb& b);
}  // namespace geom

}  // namespace eng
