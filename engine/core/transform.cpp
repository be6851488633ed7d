/*
 * Turns a transform's local position, rotation and scale into world values and back, and converts
 * between Euler degrees and quaternions. World values are computed on demand by walking up the
 * parents, so a deeper object costs more to read. The world setters first convert their argument
 * into the parent's space, then assign the local value. That assignment calls Touch when the value
 * differs, which gives the whole subtree new versions.
 */
#include "engine/core/transform.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/object.h"

namespace eng {
namespace {
// fmod keeps the sign of its input, so -30 stays -30 and becomes 330. A tiny negative such as
// -1e-6 rounds to exactly 360 after the addition; the last check turns that into 0 and keeps the
// range half open.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 359.9999f) d = 0;
    return d;
}
// +0 exactly: an angle left out. A -0 turns the product's zeros the other way, so it goes the
// long way round.
bool IsPlusZero(float f) { return std::bit_cast<uint32_t>(f) == 0; }
// Versions come from one counter, so a transform never gets back a version it had before.
uint64_t gLastVersion = 0;
}  // namespace

Transform::Transform(Object& owner) : owner_(&owner), version_(++gLastVersion) {}

// Children inherit this transform's motion, so the whole subtree is renumbered on every changed
// write.
void Transform::Touch() {
    version_ = ++gLastVersion;
    for (const auto& child : owner_->children()) child->transform.Touch();
}

Transform* Transform::parent() const {
    Object* p = owner_->parent();
    return (p && !p->isSceneRoot()) ? &p->transform : nullptr;
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
    // Most turns are about one axis (a spinner, a door's swing, a camera's pitch): one sine and
    // one cosine, no products. These are the very bits the product below gives for them.
    const bool noX = IsPlusZero(degrees.x), noY = IsPlusZero(degrees.y),
               noZ = IsPlusZero(degrees.z);
    // The finite check sends infinity and NaN to the full product, which spreads NaN to every
    // component instead of leaving clean zeros here.
    if (noX && noZ && std::isfinite(degrees.y)) {
        const float h = glm::radians(degrees.y) * 0.5f;
        // Adding 0.0f turns a -0 sine into +0. A yaw of 90 gives h = 45 degrees and w = y =
        // 0.7071.
        return {std::cos(h), 0.0f, std::sin(h) + 0.0f, 0.0f};
    }
    if (noY && noZ && std::isfinite(degrees.x)) {
        const float h = glm::radians(degrees.x) * 0.5f;
        return {std::cos(h), std::sin(h) + 0.0f, 0.0f, 0.0f};
    }
    if (noX && noY && std::isfinite(degrees.z)) {
        const float h = glm::radians(degrees.z) * 0.5f;
        return {std::cos(h), 0.0f, 0.0f, std::sin(h) + 0.0f};
    }
    const glm::vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::ToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // m[col][row]; the matrix is Ry * Rx * Rz.
    const float r12 = m[2][1];
    float x, y, z;
    // r12 is -sin(x). Within about 0.26 degrees of straight up or down, yaw and roll turn about
    // the same axis and can't be told apart, so roll becomes 0 and yaw takes both: (90, 30, 10)
    // reads back as (90, 20, 0).
    if (std::abs(r12) < 0.99999f) {
        x = std::asin(-r12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = r12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

glm::mat4 Transform::localMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition) * glm::mat4_cast(localRotation);
    // Scale applies first, then rotation, then translation: with position (1, 0, 0) and scale 2,
    // the unrotated point (1, 0, 0) lands at (3, 0, 0).
    return glm::scale(m, localScale);
}

glm::mat4 Transform::localToWorld() const {
    const Transform* p = parent();
    return p ? p->localToWorld() * localMatrix() : localMatrix();
}

// An inverse exists only while no scale factor from here up to the top is 0.
glm::mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? glm::vec3(p->localToWorld() * glm::vec4(localPosition, 1.0f))
             : localPosition.value();
}

void Transform::SetPosition(const glm::vec3& world) {
    const Transform* p = parent();
    localPosition = p ? glm::vec3(p->worldToLocal() * glm::vec4(world, 1.0f)) : world;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation.value();
}

void Transform::SetRotation(const glm::quat& world) {
    const Transform* p = parent();
    // Cancels the parent's rotation from the left, matching the order in rotation(); normalizing
    // stops rounding errors from building up.
    localRotation = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = FromEuler(degrees);
}

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale : localScale.value();
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

void Transform::LookAt(const glm::vec3& target) {
    const glm::vec3 d = target - position();
    if (glm::dot(d, d) < 1e-12f) return;
    const glm::vec3 f = glm::normalize(d);
    glm::vec3 r = glm::cross(glm::vec3(0, 1, 0), f);
    if (glm::dot(r, r) < 1e-10f) r = right();  // looking straight up or down: keep the yaw
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // The columns are where the local X, Y and Z axes end up in the world.
    SetRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

void Transform::Translate(const glm::vec3& delta) { SetPosition(position() + delta); }

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::dot(axis, axis) < 1e-12f) return;
    const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // A quarter turn about +Y through the origin takes (0, 0, 1) to (1, 0, 0).
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::Rotate(const glm::vec3& degrees) {
    // Multiplying on the right turns about the object's own axes; RotateAround multiplies on the
    // left for world axes.
    localRotation = glm::normalize(localRotation * FromEuler(degrees));
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}
// Only rotation applies, so unlike TransformPoint the result ignores position and scale and keeps
// its length.
glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

}  // namespace eng
