#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

class Object;
class Transform;

/// A local value of a transform (position, rotation or scale): reads as the value it holds;
/// writing a different value marks the transform moved (see `Transform::version`). Write it
/// whole (`localPosition = p`, `+=`): a write through one member (`localPosition.x = 1`) or
/// through a reference bound to the value goes unseen.
template <class T>
class Tracked : public T {
public:
    Tracked(Transform& owner, const T& value) : T(value), owner_(&owner) {}
    Tracked(const Tracked&) = delete;  // a copy would mark a transform it does not belong to

    Tracked& operator=(const Tracked& other) { return *this = static_cast<const T&>(other); }
    Tracked& operator=(const T& value);
    Tracked& operator+=(const T& d) { return *this = static_cast<const T&>(*this) + d; }
    Tracked& operator-=(const T& d) { return *this = static_cast<const T&>(*this) - d; }
    Tracked& operator*=(const T& d) { return *this = static_cast<const T&>(*this) * d; }
    Tracked& operator*=(float f) { return *this = static_cast<const T&>(*this) * f; }
    const T& value() const { return *this; }

private:
    Transform* owner_;
};

/// Position, rotation and scale of an object, local to its parent's transform.
/// Axes: +X right, +Y up, +Z forward. Euler angles are degrees, applied Z, then X, then Y
/// (yaw outermost), so a positive X pitches the forward axis down and a positive Y turns it
/// to the right. Euler angles read back in [0, 360).
class Transform {
public:
    explicit Transform(Object& owner);
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Tracked<glm::vec3> localPosition{*this, glm::vec3(0.0f)};
    Tracked<glm::quat> localRotation{*this, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
    Tracked<glm::vec3> localScale{*this, glm::vec3(1.0f)};

    /// Changes whenever this transform may have moved in the world: a local value written
    /// with a different value, here or on any ancestor. Caches of world shapes compare it
    /// with the version they were made at. Never 0, so 0 can stand for "never read".
    uint64_t version() const { return version_; }
    /// Marks this transform and everything below it moved.
    void Touch();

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
    uint64_t version_;
};

template <class T>
Tracked<T>& Tracked<T>::operator=(const T& value) {
    if (static_cast<const T&>(*this) != value) {
        T::operator=(value);
        owner_->Touch();
    }
    return *this;
}

}  // namespace eng
