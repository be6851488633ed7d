#pragma once
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object.h"

namespace eng {

void LogEmptyRef(const std::type_info& type);
/// The one line a reference field logs the first time a call goes through it empty: the
/// component, its object and the field, so a designer sees which slot the scene left open.
void LogEmptyRefField(const std::type_info& type, const Component& owner, const char* field,
                      int index);
/// A detached, inactive object that calls through empty refs land on.
Object& DetachedObject();

/// What a call through an empty `Ref<T>` reaches: a harmless stand-in on a detached,
/// inactive object, so the call does nothing visible.
template <class T>
T& EmptyTarget() {
    if constexpr (std::is_same_v<T, Object>) {
        return DetachedObject();
    } else if constexpr (std::is_same_v<T, Transform>) {
        return DetachedObject().transform;
    } else {
        static_assert(std::is_base_of_v<Component, T>,
                      "Ref<T> holds objects, transforms or components");
        static T* stand_in = [] {
            static T t;
            static_cast<Component&>(t).object_ = &DetachedObject();
            static_cast<Component&>(t).type_ = &ComponentType::Default<T>();
            return &t;
        }();
        return *stand_in;
    }
}

/// The only way game code holds an object, a transform or a component. It tests false once
/// its target is gone (at the end of the frame of its Destroy); a call through an empty ref logs an
/// error and does nothing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }
    // A copy takes the target only: where a field sits (its site) belongs to the field, so
    // assigning a found component to a field keeps the field's name for its error line.
    Ref(const Ref& other) : ptr_(other.ptr_), life_(other.life_) {}
    Ref& operator=(const Ref& other) {
        ptr_ = other.ptr_;
        life_ = other.life_;
        return *this;
    }

    void Reset(T* target = nullptr) {
        ptr_ = target;
        life_.reset();
        if (!target) return;
        if constexpr (std::is_same_v<T, Transform>)
            life_ = target->object().life();
        else
            life_ = target->life();
    }

    /// The target, or null when empty or destroyed.
    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }

    T* operator->() const {
        if (T* p = get()) return p;
        if (!owner_) {
            LogEmptyRef(typeid(T));
        } else if (!warned_) {
            warned_ = true;
            LogEmptyRefField(typeid(T), *owner_, field_, index_);
        }
        return &EmptyTarget<T>();
    }
    T& operator*() const { return *operator->(); }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    /// Names the component field this ref is (`index` ≥ 0 for an element of a list), so a
    /// call through it while empty logs that field once instead of an anonymous line each
    /// time. `field` must outlive the ref (the registry's names do).
    void SetSite(const Component* owner, const char* field, int index = -1) {
        owner_ = owner;
        field_ = field;
        index_ = index;
    }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> life_;
    const Component* owner_ = nullptr;
    const char* field_ = "";
    int index_ = -1;
    mutable bool warned_ = false;
};

}  // namespace eng
