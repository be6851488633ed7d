#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace eng {

template <class T>
class Reflector;
class NavCorridor;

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
    // Units and ranges are declared in Reflect, where the loader and the checker enforce them.
    float speed = 3.5f;             ///< metres per second, at least 0
    float acceleration = 8.0f;      ///< metres per second², above 0 (at 0 it never moves)
    float angularSpeed = 120.0f;    ///< degrees per second
    float stoppingDistance = 0.0f;  ///< metres, at least 0

    /// Metres a followed point may wander from the goal of the last search before the next.
    static constexpr float kFollowReach = 1.0f;

    NavAgent();
    ~NavAgent() override;

    /// Paths to `point` (the nearest reachable point when it cannot be reached). A point at
    /// the agent's own position stops it. False, with the agent stopped, when there is no
    /// mesh or either end is off it (warned once). Following a point that moves a little
    /// (a chase: a new destination every frame) adjusts the path walked instead of searching
    /// again, until the point has wandered `kFollowReach` from where the last search went.
    bool SetDestination(const glm::vec3& point);
    /// Stops and forgets the path and the point it was going to.
    void ResetPath();
    /// Paths again to the point last given, if the agent is still on its way there or was
    /// kept short of it: a door has opened or closed.
    void Replan();
    /// Places the agent on the mesh point nearest `point` at once; stops it. False (placed
    /// at `point` as given) when no mesh point is near.
    bool Warp(const glm::vec3& point);

    bool hasPath() const { return next_ < corners_.size(); }
    /// The last path ended short of the point asked for, which could not be reached then.
    bool shortOfGoal() const { return shortOfGoal_; }
    /// Metres left along the path; 0 without one.
    float remainingDistance() const;
    /// Metres per second, as moved in the last navigation step.
    glm::vec3 velocity() const { return velocity_; }
    glm::vec3 destination() const { return destination_; }
    /// The corners of the current path, start first.
    const std::vector<glm::vec3>& corners() const { return corners_; }
    /// The corner walked to now, an index into `corners()`.
    size_t nextCorner() const { return next_; }
    /// Where the agent stands on the mesh.
    glm::vec3 foot() const { return Foot(); }

    /// Joins the scene's navigation; an agent's object gets a kinematic body, so its
    /// colliders touch triggers.
    void OnLoad();

    static void Reflect(Reflector<NavAgent>& r);

    /// Engine side: one navigation step of `dt` scaled seconds.
    void Advance(float dt);

private:
    glm::vec3 Foot() const;
    bool Place();
    void Stop();  // ends the walk; still short of the goal if it was

    std::vector<glm::vec3> corners_;
    std::unique_ptr<NavCorridor> corridor_;  // the polygons of the path walked
    glm::vec3 searchedTo_{0.0f};             // the point the last search went to
    size_t next_ = 0;
    glm::vec3 velocity_{0.0f};
    glm::vec3 destination_{0.0f};
    glm::vec3 wanted_{0.0f};  // the point last asked for
    bool shortOfGoal_ = false;
    float speedNow_ = 0.0f;
    float baseOffset_ = 0.0f;
    bool placed_ = false;
    bool warned_ = false;
};

}  // namespace eng
