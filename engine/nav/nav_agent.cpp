/*
 * Walks an object along a path over the navigation mesh. `SetDestination` fills `corners_`, by
 * adjusting the current path or by a new search, and `Advance` moves the object along them each
 * step until `Stop` empties the list. Having a path means `next_` is still inside `corners_`.
 * Distances are measured from the foot, the object's position less `baseOffset_`, so `Place` or
 * `Warp` has to set that offset before a walk.
 */
#include "engine/nav/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/nav/nav_world.h"
#include "engine/physics/body.h"
#include "engine/scene/reflect.h"

namespace eng {
namespace {
// Distance that counts as arrived even when `stoppingDistance` is 0.
constexpr float kArrived = 1e-3f;
constexpr float kPlaceReach = 4.0f;

const NavMesh* MeshOf(Component& c) {
    Scene* s = c.scene();
    if (!s) return nullptr;
    NavWorld& w = NavWorld::Of(*s);
    w.Build(*s);
    return w.mesh();
}
}  // namespace

void NavAgent::OnLoad() {
    Scene* s = scene();
    if (!s) return;
    NavWorld::Of(*s).Add(*this);
    bool hasBody = false;
    // A body on the object or on any ancestor is enough; only without one is a kinematic body
    // added.
    for (Object* o = &object(); o && !hasBody; o = o->parent())
        hasBody = o->GetComponent<Body>() != nullptr;
    if (!hasBody) object().AddComponent<Body>().kinematic = true;
}

glm::vec3 NavAgent::Foot() const {
    return transform().position() - glm::vec3(0.0f, baseOffset_, 0.0f);
}

bool NavAgent::Place() {
    if (placed_) return true;
    const NavMesh* mesh = MeshOf(*this);
    glm::vec3 onMesh;
    if (!mesh || !mesh->NearestPoint(transform().position(), kPlaceReach, onMesh)) return false;
    // Measured once: an origin at height 1.2 over mesh at 0.2 gives an offset of 1. A failed
    // attempt leaves `placed_` false, so the next call tries again.
    baseOffset_ = transform().position().y - onMesh.y;
    placed_ = true;
    return true;
}

NavAgent::NavAgent() = default;
NavAgent::~NavAgent() = default;

bool NavAgent::SetDestination(const glm::vec3& point) {
    const NavMesh* mesh = MeshOf(*this);
    // On the way to a goal that moved a little: the same walk, its end moved.
    if (mesh && corridor_ && hasPath() && !shortOfGoal_ &&
        glm::distance(point, searchedTo_) <= kFollowReach &&
        mesh->FollowPath(*corridor_, Foot(), point, corners_)) {
        // `searchedTo_` stays as it was, so small moves add up: a goal moving 0.4 m a call in a
        // straight line is followed at 0.4 and 0.8, then searched for anew at 1.2.
        wanted_ = point;
        destination_ = corners_.back();
        next_ = 1;
        if (remainingDistance() <= std::max(stoppingDistance, kArrived)) Stop();
        return true;
    }
    wanted_ = point;
    searchedTo_ = point;
    shortOfGoal_ = false;
    if (!mesh) {
        Stop();
        return false;  // the scene has said once that it has no mesh
    }
    if (!corridor_) corridor_ = std::make_unique<NavCorridor>();
    bool reached = true;
    // `Place` must run first, because `Foot` uses the offset it sets.
    if (!Place() || !mesh->FindPath(Foot(), point, corners_, &reached, corridor_.get())) {
        if (!warned_) {
            warned_ = true;
            Log::Warning("agent ", object().path(), " cannot reach (", point.x, ", ", point.y, ", ",
                         point.z, "): off the navigation mesh");
        }
        Stop();
        return false;
    }
    // A path that ends short still returns true, but the flag makes the next call search again
    // instead of following.
    shortOfGoal_ = !reached;
    destination_ = corners_.back();
    // Corner 0 is the start, so the walk heads for corner 1.
    next_ = 1;
    if (remainingDistance() <= std::max(stoppingDistance, kArrived)) Stop();
    return true;
}

void NavAgent::ResetPath() {
    Stop();
    shortOfGoal_ = false;
}

void NavAgent::Replan() {
    if (hasPath() || shortOfGoal_) SetDestination(wanted_);
}

void NavAgent::Stop() {
    // `shortOfGoal_` and `wanted_` are left alone, so `Replan` can still retry after a walk that
    // ended short.
    corners_.clear();
    next_ = 0;
    velocity_ = glm::vec3(0.0f);
    speedNow_ = 0.0f;
}

bool NavAgent::Warp(const glm::vec3& point) {
    ResetPath();
    const NavMesh* mesh = MeshOf(*this);
    glm::vec3 onMesh;
    if (mesh && mesh->NearestPoint(point, kPlaceReach, onMesh)) {
        // An agent not yet placed gets its origin right on the mesh; a placed one keeps its
        // height.
        if (!placed_) baseOffset_ = 0.0f;
        placed_ = true;
        transform().SetPosition(onMesh + glm::vec3(0.0f, baseOffset_, 0.0f));
        return true;
    }
    transform().SetPosition(point);
    return false;
}

float NavAgent::remainingDistance() const {
    if (!hasPath()) return 0.0f;
    float d = glm::length(corners_[next_] - Foot());
    for (size_t i = next_ + 1; i < corners_.size(); ++i)
        d += glm::length(corners_[i] - corners_[i - 1]);
    return d;
}

void NavAgent::Advance(float dt) {
    if (!hasPath()) return;
    const float remaining = remainingDistance();
    if (remaining <= std::max(stoppingDistance, kArrived)) {
        Stop();
        return;
    }
    // Brake so as to come to rest at the stopping distance, never overshooting a corner.
    const float brake =
        std::sqrt(2.0f * acceleration * std::max(0.0f, remaining - stoppingDistance));
    // With acceleration 8, 1 m left allows √16 = 4 m/s, so a speed of 3.5 still holds; 0.25 m left
    // allows 2 m/s.
    const float target = std::min(speed, brake);
    if (speedNow_ < target)
        speedNow_ = std::min(target, speedNow_ + acceleration * dt);
    else
        speedNow_ = target;

    const glm::vec3 from = Foot();
    glm::vec3 pos = from;
    float travel = std::min(speedNow_ * dt, remaining - stoppingDistance);
    // One step can pass a corner: with 0.5 m to travel and the corner 0.2 m away, the other 0.3 m
    // goes on the next leg.
    while (travel > 0.0f && next_ < corners_.size()) {
        const glm::vec3 to = corners_[next_];
        const float d = glm::length(to - pos);
        if (travel >= d) {
            pos = to;
            travel -= d;
            ++next_;
        } else {
            pos += (to - pos) * (travel / d);
            travel = 0.0f;
        }
    }
    // `dt` must be above 0.
    velocity_ = (pos - from) / dt;
    transform().SetPosition(pos + glm::vec3(0.0f, baseOffset_, 0.0f));

    const glm::vec2 flat(velocity_.x, velocity_.z);
    if (glm::length(flat) > 1e-4f) {
        glm::vec3 e = transform().eulerAngles();
        const float want = glm::degrees(std::atan2(flat.x, flat.y));
        // Takes the shorter way round: from 350 to 10 degrees is +20, not −340.
        const float diff = std::remainder(want - e.y, 360.0f);
        const float turn = angularSpeed * dt;
        e.y += std::clamp(diff, -turn, turn);
        transform().SetEulerAngles(e);
    }
    // Arriving also zeroes the velocity just set.
    if (!hasPath() || remainingDistance() <= std::max(stoppingDistance, kArrived)) Stop();
}

void NavAgent::Reflect(Reflector<NavAgent>& r) {
    // `Advance` relies on these bounds: an acceleration of 0 would make its braking speed 0.
    r.field("speed", &NavAgent::speed)
        .atLeast(0)
        .unit("m/s")
        .field("acceleration", &NavAgent::acceleration)
        .above(0)
        .unit("m/s²")
        .field("angularSpeed", &NavAgent::angularSpeed)
        .unit("degrees/s")
        .field("stoppingDistance", &NavAgent::stoppingDistance)
        .atLeast(0)
        .unit("m");
}

}  // namespace eng
