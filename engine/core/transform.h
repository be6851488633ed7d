#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class Object;

/// Position, rotation and scale of an object, local to its parent's transform.
/// Axes: +X right, +Y up, +Z forward. Euler angles are degrees, applied Z, then X, then Y
/// (yaw outermost), so a positive X pitches the forward axis down and a positive Y turns it
/// to the right. Euler angles read back in [0, 360).
class Transform {
public:
    explicit Transform(Object& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};

    Object& object() const { return *owner_; }
    /// The parent object's transform; null at the top of the scene.
    Transform* parent() const;

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& world);
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);
    /// World scale, ignoring any shear from rotated parents.
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    /// Turns forward towards `target` with world up as up. Nothing happens when the
    /// target is the position itself.
    void LookAt(const glm::vec3& target);
    /// Moves by `delta` in world space.
    void Translate(const glm::vec3& delta);
    /// Turns by `degrees` about the world axis through `point`, moving and rotating.
    void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
    /// Turns by Euler degrees in local space.
    void Rotate(const glm::vec3& degrees);

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& local) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 TransformDirection(const glm::vec3& local) const;

    static glm::quat FromEuler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& rotation);

private:
    Object* owner_;
};

}  // namespace eng
