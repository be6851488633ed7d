#pragma once
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "engine/core/object.h"

namespace eng {

void LogEmptyRef(const std::type_info& type);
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
        static_assert(std::is_base_of_v<Component, T>, "Ref<T> holds objects, transforms or components");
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
/// its target is gone (at the end of the frame of its Destroy); a call through an empty ref logs an error and does nothing.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    Ref(T& target) { Reset(&target); }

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
        LogEmptyRef(typeid(T));
        return &EmptyTarget<T>();
    }
    T& operator*() const { return *operator->(); }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> life_;
};

}  // namespace eng
