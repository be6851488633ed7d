#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/object.h"

namespace eng {

template <class T>
class Reflector;

/// Walks its object over the scene's navigation mesh. The agent owns the object's position
/// while it has a path: components read it, they do not write it (use `Warp` to place it).
///
/// Per frame (the navigation step, after OnFrame and the sequences): the agent follows the
/// corners of its Detour path at up to `speed`, speeding up and braking at `acceleration`,
/// turning to face where it goes at `angularSpeed`, and stops `stoppingDistance` short of
/// the destination. Nothing moves while the time scale is 0.
/// The agent keeps the height its object had above the mesh when it was first placed, so
/// a figure whose origin is not at its feet stays on the floor.
class NavAgent : public Component {
public:
    float speed = 3.5f;             ///< metres per second [Limit: >= 0]
    float acceleration = 8.0f;      ///< metres per second² [Limit: > 0]
    float angularSpeed = 120.0f;    ///< degrees per second
    float stoppingDistance = 0.0f;  ///< metres [Limit: >= 0]

    /// Paths to `point` (the nearest reachable point when it cannot be reached). A point at
    /// the agent's own position stops it. False, with the agent stopped, when there is no
    /// mesh or either end is off it (warned once).
    bool SetDestination(const glm::vec3& point);
    /// Stops and forgets the path.
    void ResetPath();
    /// Places the agent on the mesh point nearest `point` at once; stops it. False (placed
    /// at `point` as given) when no mesh point is near.
    bool Warp(const glm::vec3& point);

    bool hasPath() const { return next_ < corners_.size(); }
    /// Metres left along the path; 0 without one.
    float remainingDistance() const;
    /// Metres per second, as moved in the last navigation step.
    glm::vec3 velocity() const { return velocity_; }
    glm::vec3 destination() const { return destination_; }
    /// The corners of the current path, start first.
    const std::vector<glm::vec3>& corners() const { return corners_; }

    /// Joins the scene's navigation; an agent's object gets a kinematic body, so its
    /// colliders touch triggers.
    void OnLoad();

    static void Reflect(Reflector<NavAgent>& r);

    /// Engine side: one navigation step of `dt` scaled seconds.
    void Advance(float dt);

private:
    glm::vec3 Foot() const;
    bool Place();

    std::vector<glm::vec3> corners_;
    size_t next_ = 0;
    glm::vec3 velocity_{0.0f};
    glm::vec3 destination_{0.0f};
    float speedNow_ = 0.0f;
    float baseOffset_ = 0.0f;
    bool placed_ = false;
    bool warned_ = false;
};

}  // namespace eng
