/*
 * Turns a pointer to a component's data member into a FieldInfo, a set of closures that later work
 * on whatever component they are handed. MakeField picks the builder from the member's type;
 * component and element append fields of their own to info_. Plain values are parsed and stored at
 * once by load. A reference's load only queues its path with DeferResolve, and the queued closure
 * binds it when given the object that was found. get, targets and unbound read what the member
 * holds now, so before binding they do not show a loaded path.
 */
#pragma once
// The reflector's field builders: how a declared member becomes a FieldInfo that loads it
// from a scene file, gives it back as JSON and, for references, binds it once the scene is
// built. Included by engine/scene/reflect.h; not meant to be included on its own.
#include "engine/scene/reflect.h"

namespace eng {
namespace detail {

/// The path a reference's JSON names; null, with `empty` set, for an empty reference (null
/// or ""), and null for a value that is not a path (see NotAPath).
const std::string* ReferencePath(const json& j, bool& empty);
/// Reports a reference's value that is not a path.
void NotAPath(const json& j, const std::string& target, FieldContext& ctx);
/// Reports a path that named nothing, or an object without the target; `element` >= 0
/// names the list element the path was written at.
void UnboundReference(Object* found, const std::string& path, const std::string& target,
                      FieldContext& ctx, int element = -1);

/// What a reference of target type U binds on the object its path names.
template <class U>
struct TypeBinder {
    U* operator()(Object* o) const { return RefTraits<U>::Bind(o); }
    std::string Name() const { return RefTraits<U>::TargetName(); }
};
/// The component of a registered class named at declaration ("component by path").
struct NamedComponentBinder {
    const char* type;  // kept for the run
    // A null result with a non-null object means the object exists but has no such component, a
    // difference UnboundReference reports on.
    Component* operator()(Object* o) const { return o ? o->GetComponent(type) : nullptr; }
    std::string Name() const { return type; }
};

}  // namespace detail

template <class T>
template <class V>
FieldInfo Reflector<T>::MakeField(std::string name, V T::*member) {
    // The reference list is tested before the plain vector, so std::vector<Ref<U>> is bound by
    // path and not parsed through FieldTraits. Untaken branches are discarded at compile time, so
    // a member's type has to support only the builder chosen for it.
    if constexpr (IsRef<V>::value)
        return RefField(std::move(name), member, detail::TypeBinder<typename IsRef<V>::Target>{});
    else if constexpr (IsRefVector<V>::value)
        return RefListField(std::move(name), member);
    else if constexpr (IsVector<V>::value)
        return ListField(std::move(name), member);
    else
        return ValueField(std::move(name), member);
}

// The binder decides what load binds and how the target is named in messages; get, targets and
// unbound go through the ref and RefTraits alone. Every closure casts its Component to T
// unchecked, so it must be given a component that really is a T.
template <class T>
template <class U, class Binder>
FieldInfo Reflector<T>::RefField(std::string name, Ref<U> T::*member, Binder bind) {
    FieldInfo f;
    f.name = std::move(name);
    f.reference = true;
    f.required = true;
    f.typeName = "ref " + bind.Name();
    f.bindSite = [member](Component& c, const char* name) {
        (static_cast<T&>(c).*member).SetSite(&c, name);
    };
    f.load = [member, bind](Component& c, const json& j, FieldContext& ctx) {
        // The queued closure keeps this address, so the component must stay alive and in place
        // until its references are bound.
        Ref<U>* ref = &(static_cast<T&>(c).*member);
        bool empty = false;
        const std::string* path = detail::ReferencePath(j, empty);
        // Null has two meanings here, told apart by `empty`: null or "" clears the ref and queues
        // nothing, while a value such as 7 is reported and leaves the ref as it was.
        if (!path) return empty ? ref->Reset() : detail::NotAPath(j, bind.Name(), ctx);
        // The closure holds the ref and the binder alone: a scene has thousands of references.
        ctx.DeferResolve(*path, [ref, bind](Object* o, const std::string& path, FieldContext& ctx) {
            U* target = o ? bind(o) : nullptr;
            // A failed bind returns before Reset, so the ref keeps what it held.
            if (!target) return detail::UnboundReference(o, path, bind.Name(), ctx);
            ref->Reset(target);
        });
    };
    f.get = [member](const Component& c) {
        return detail::PathOf(RefTraits<U>::ObjectOf((static_cast<const T&>(c).*member).get()));
    };
    f.targets = [member](const Component& c) {
        return std::vector<Object*>{
            RefTraits<U>::ObjectOf((static_cast<const T&>(c).*member).get())};
    };
    f.unbound = [member](const Component& c) { return !(static_cast<const T&>(c).*member).get(); };
    return f;
}

template <class T>
template <class U>
FieldInfo Reflector<T>::RefListField(std::string name, std::vector<Ref<U>> T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.reference = true;
    f.required = true;
    f.typeName = "array of ref " + RefTraits<U>::TargetName();
    f.bindSite = [member](Component& c, const char* name) {
        auto& v = static_cast<T&>(c).*member;
        // Only elements present at the time of the call get a site, each with its own index.
        for (size_t i = 0; i < v.size(); ++i) v[i].SetSite(&c, name, static_cast<int>(i));
    };
    f.load = [member](Component& c, const json& j, FieldContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected an array of paths, found " + detail::Describe(j));
            return;
        }
        auto& vec = static_cast<T&>(c).*member;
        // Sized before anything is queued, so entry i of the file is always slot i. With ["/A",
        // "", 7] the list gets three slots: slot 0 is queued, slot 1 stays empty without a message
        // and slot 2 is reported.
        vec.assign(j.size(), {});
        for (size_t i = 0; i < j.size(); ++i) {
            if (j[i].is_null() || (j[i].is_string() && j[i].get<std::string>().empty())) continue;
            if (!j[i].is_string()) {
                ctx.Error("element " + std::to_string(i) + ": expected a path, found " +
                          detail::Describe(j[i]));
                // A bad entry costs only its own slot; the rest are still queued.
                continue;
            }
            // The list, not its element: a later override may have resized it by then.
            ctx.DeferResolve(j[i].get<std::string>(),
                             [v = &vec, i](Object* o, const std::string& path, FieldContext& ctx) {
                                 U* target = RefTraits<U>::Bind(o);
                                 if (!target)
                                     return detail::UnboundReference(o, path,
                                                                     RefTraits<U>::TargetName(),
                                                                     ctx, static_cast<int>(i));
                                 // If three entries were queued and an override then cut the list
                                 // to one, the closures for 1 and 2 still run and are dropped
                                 // here.
                                 if (i < v->size()) (*v)[i].Reset(target);
                             });
        }
    };
    f.get = [member](const Component& c) {
        json out = json::array();
        for (auto& r : static_cast<const T&>(c).*member)
            out.push_back(detail::PathOf(RefTraits<U>::ObjectOf(r.get())));
        return out;
    };
    f.targets = [member](const Component& c) {
        std::vector<Object*> out;
        for (auto& r : static_cast<const T&>(c).*member)
            out.push_back(RefTraits<U>::ObjectOf(r.get()));
        return out;
    };
    f.unbound = [member](const Component& c) {
        const auto& v = static_cast<const T&>(c).*member;
        // An empty list counts as unbound, and so does a list with even one null element.
        return v.empty() || std::any_of(v.begin(), v.end(), [](auto& r) { return !r.get(); });
    };
    return f;
}

template <class T>
template <class V>
FieldInfo Reflector<T>::ListField(std::string name, V T::*member) {
    using E = typename IsVector<V>::Element;
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = "array of " + FieldTraits<E>::Name();
    f.load = [member](Component& c, const json& j, FieldContext& ctx) {
        if (!j.is_array()) {
            ctx.Error("expected an array of " + FieldTraits<E>::Name() + ", found " +
                      detail::Describe(j));
            return;
        }
        // Filled on the side and moved in only when every element has parsed. If element 1 of
        // three fails, the error names it, element 2 is not tried and the member keeps its old
        // contents.
        V out;
        for (size_t i = 0; i < j.size(); ++i) {
            E e{};
            std::string err;
            if (!FieldTraits<E>::Parse(j[i], e, err)) {
                ctx.Error("element " + std::to_string(i) + ": expected " + FieldTraits<E>::Name() +
                          ", found " + detail::Describe(j[i]));
                return;
            }
            out.push_back(std::move(e));
        }
        static_cast<T&>(c).*member = std::move(out);
    };
    f.get = [member](const Component& c) {
        json out = json::array();
        for (auto& e : static_cast<const T&>(c).*member) out.push_back(FieldTraits<E>::ToJson(e));
        return out;
    };
    return f;
}

template <class T>
template <class V>
FieldInfo Reflector<T>::ValueField(std::string name, V T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.typeName = FieldTraits<V>::Name();
    f.load = [member](Component& c, const json& j, FieldContext& ctx) {
        // Parsing into a local keeps a failed parse from leaving the member half written.
        V v{};
        std::string err;
        if (!FieldTraits<V>::Parse(j, v, err)) {
            ctx.Error("expected " + FieldTraits<V>::Name() + ", found " + detail::Describe(j));
            return;
        }
        static_cast<T&>(c).*member = std::move(v);
    };
    f.get = [member](const Component& c) {
        return FieldTraits<V>::ToJson(static_cast<const T&>(c).*member);
    };
    return f;
}

// `type` dies when this call returns but the binder lives on in the field's closures, so the
// binder holds the pointer from KeepName instead.
template <class T>
Reflector<T>& Reflector<T>::component(std::string name, Ref<Component> T::*member,
                                      std::string type) {
    info_.fields.push_back(
        RefField(std::move(name), member, detail::NamedComponentBinder{KeepName(type)}));
    return *this;
}

// Exposes one slot of a list as a field with its own name, so several fields can share one vector.
template <class T>
template <class U>
Reflector<T>& Reflector<T>::element(std::string name, std::vector<Ref<U>> T::*member,
                                    size_t index) {
    FieldInfo f;
    f.name = std::move(name);
    f.reference = true;
    f.required = true;
    f.typeName = "ref " + RefTraits<U>::TargetName();
    // Grows the list on demand: index 2 on an empty list makes three slots, with 0 and 1 left
    // default. Growing can move the elements, so the returned reference must not be kept past the
    // next call.
    auto slot = [member, index](T& c) -> Ref<U>& {
        auto& v = c.*member;
        if (v.size() <= index) v.resize(index + 1);
        return v[index];
    };
    f.load = [slot](Component& c, const json& j, FieldContext& ctx) {
        T* self = &static_cast<T&>(c);
        bool empty = false;
        const std::string* path = detail::ReferencePath(j, empty);
        // An empty reference still grows the list to reach its slot; a value that is not a path
        // leaves the list alone.
        if (!path)
            return empty ? slot(*self).Reset()
                         : detail::NotAPath(j, RefTraits<U>::TargetName(), ctx);
        // The slot, found again when bound: another element may have grown the list since.
        ctx.DeferResolve(
            *path, [self, slot](Object* o, const std::string& path, FieldContext& ctx) {
                U* target = RefTraits<U>::Bind(o);
                if (!target)
                    return detail::UnboundReference(o, path, RefTraits<U>::TargetName(), ctx);
                slot(*self).Reset(target);
            });
    };
    // The component is const here, so the list cannot be grown and a slot past its end reads as
    // null.
    f.get = [member, index](const Component& c) {
        const auto& v = static_cast<const T&>(c).*member;
        return detail::PathOf(index < v.size() ? RefTraits<U>::ObjectOf(v[index].get()) : nullptr);
    };
    f.targets = [member, index](const Component& c) {
        const auto& v = static_cast<const T&>(c).*member;
        return std::vector<Object*>{index < v.size() ? RefTraits<U>::ObjectOf(v[index].get())
                                                     : nullptr};
    };
    f.unbound = [member, index](const Component& c) {
        const auto& v = static_cast<const T&>(c).*member;
        // The bound is tested first, since v[index] past the end is undefined.
        return index >= v.size() || !v[index].get();
    };
    // Goes through slot, so the list is grown to hold this ref even if the scene never sets the
    // field.
    f.bindSite = [slot](Component& c, const char* n) { slot(static_cast<T&>(c)).SetSite(&c, n); };
    info_.fields.push_back(std::move(f));
    return *this;
}

}  // namespace eng
