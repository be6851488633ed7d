#pragma once
#include <glm/glm.hpp>
#include <limits>

#include "engine/core/ref.h"
#include "engine/physics/collider.h"

namespace eng {

/// The nearest thing a ray met.
struct RaycastHit {
    Ref<Collider> collider;  ///< empty on a miss
    Ref<Object> object;      ///< the collider's object; empty on a miss
    glm::vec3 point{0.0f};   ///< world metres
    glm::vec3 normal{0.0f};  ///< surface normal at `point`
    float distance = 0.0f;   ///< metres from the origin
};

/// Queries on the running scene (`Scenes::Active()`).
class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    /// Casts a ray from `origin` along `direction` (need not be unit) up to `maxDistance`
    /// metres. Fills `hit` with the nearest collider, triggers included unless
    /// `includeTriggers` is false; a collider the ray starts inside is not hit. Returns
    /// false, with `hit` emptied, on a miss or outside a running scene.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                        RaycastHit& hit, bool includeTriggers = true);
};

}  // namespace eng
