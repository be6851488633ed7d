#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/core/statics.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {

using json = nlohmann::json;

/// What a field loader needs from the scene loader: references are resolved only once the
/// whole scene exists, relative to the object that carries the component.
class FieldContext {
public:
    virtual ~FieldContext() = default;
    /// The object carrying the component being loaded.
    virtual Object& self() = 0;
    /// Runs `resolve` after the whole scene is built (at once for run-time sets).
    virtual void Defer(std::function<void()> resolve) = 0;
    /// What a reference does with the object its path names (null when none does).
    using Bind = std::function<void(Object* target, const std::string& path, FieldContext&)>;
    /// Resolves `path` when Defer would run, then calls `bind`. The context keeps the path, so
    /// a scene's thousands of references need no closure of their own to hold it.
    virtual void DeferResolve(std::string path, Bind bind) {
        Defer([this, path = std::move(path), bind = std::move(bind)] {
            bind(Resolve(path), path, *this);
        });
    }
    /// An absolute ("/Canvas/HUD") or relative ("HUD/Keys", "../Door") path; null if absent.
    virtual Object* Resolve(const std::string& path) = 0;
    /// Reports a problem with the current field; the loader adds file and object path.
    virtual void Error(const std::string& message) = 0;
};

/// One scene-configured field of a component class.
struct FieldInfo {
    std::string name;
    std::string typeName;  ///< for messages: "float", "vec3", "ref Text", "array of ref Object"
    bool reference = false;
    /// A reference the scene must fill; `karanlik check` reports it when left empty. Every
    /// reference is required unless declared optional.
    bool required = false;
    /// State, not configuration: the component keeps it at run time and play scripts read
    /// and set it, but a scene file may not set it.
    bool state = false;
    std::vector<std::string> choices;  ///< enum-like strings: the allowed values
    /// Sets the field from scene-file JSON; problems go to ctx.Error.
    std::function<void(Component&, const json&, FieldContext&)> load;
    /// The field's value as JSON (references as the target's path, "" when empty).
    std::function<json(const Component&)> get;
    /// For references: the objects referred to (null entries for empty refs).
    std::function<std::vector<Object*>(const Component&)> targets;
    /// For references: true when `targets` would be empty or hold a null, found without
    /// making the list (a scene checks it for every required reference). When unset, the
    /// loader asks `targets`.
    std::function<bool(const Component&)> unbound;
    /// For references: tells the refs which component field they are, so a call through one
    /// left empty names it (`name` is the registry's, kept for the run).
    std::function<void(Component&, const char* name)> bindSite;
};

/// One static field of a class: survives scene loads, reset by App::Restart.
struct StaticInfo {
    std::string name;
    std::string typeName;
    std::function<json()> get;
    /// Returns false when the JSON does not fit the type.
    std::function<bool(const json&)> set;
};

/// A method a button, slider or the runner may call by name.
struct HandlerInfo {
    std::string name;
    bool takesFloat = false;
    bool isStatic = false;
    std::function<void(Component*, float)> call;
};

/// Everything the engine knows of one registered component name.
struct ClassInfo {
    std::string name;
    ComponentType type;
    std::function<std::unique_ptr<Component>()> create;
    /// A family member's row (its constants, names, hooks and own statics); null otherwise.
    std::shared_ptr<void> row;
    std::vector<FieldInfo> fields;
    std::vector<StaticInfo> statics;
    std::vector<HandlerInfo> handlers;

    const FieldInfo* FindField(std::string_view n) const;
    const StaticInfo* FindStatic(std::string_view n) const;
    const HandlerInfo* FindHandler(std::string_view n) const;
};

// --- value conversions -------------------------------------------------------------

template <class V>
struct FieldTraits;  // defined below for every supported kind

namespace detail {
bool JsonToFloat(const json& j, float& out);
bool JsonToVec3(const json& j, glm::vec3& out);
bool JsonToVec2(const json& j, glm::vec2& out);
bool JsonToColor(const json& j, Color& out);
std::string Describe(const json& j);
json PathOf(const Object* o);
}  // namespace detail

template <>
struct FieldTraits<bool> {
    static std::string Name() { return "bool"; }
    static bool Parse(const json& j, bool& out, std::string&) {
        if (!j.is_boolean()) return false;
        out = j.get<bool>();
        return true;
    }
    static json ToJson(const bool& v) { return v; }
};
template <>
struct FieldTraits<int32_t> {
    static std::string Name() { return "int"; }
    static bool Parse(const json& j, int32_t& out, std::string&) {
        if (j.is_number_unsigned()) {
            // Read as unsigned: past INT64_MAX a signed read would wrap to a small number.
            const auto v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(INT32_MAX)) return false;
            out = static_cast<int32_t>(v);
            return true;
        }
        if (j.is_number_integer()) {
            const auto v = j.get<int64_t>();
            if (v < INT32_MIN || v > INT32_MAX) return false;
            out = static_cast<int32_t>(v);
            return true;
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            if (d != static_cast<double>(static_cast<int64_t>(d)) || d < INT32_MIN || d > INT32_MAX)
                return false;
            out = static_cast<int32_t>(d);
            return true;
        }
        return false;
    }
    static json ToJson(const int32_t& v) { return v; }
};
template <>
struct FieldTraits<float> {
    static std::string Name() { return "float"; }
    static bool Parse(const json& j, float& out, std::string&) {
        return detail::JsonToFloat(j, out);
    }
    static json ToJson(const float& v) { return v; }
};
template <>
struct FieldTraits<std::string> {
    static std::string Name() { return "string"; }
    static bool Parse(const json& j, std::string& out, std::string&) {
        if (!j.is_string()) return false;
        out = j.get<std::string>();
        return true;
    }
    static json ToJson(const std::string& v) { return v; }
};
template <>
struct FieldTraits<glm::vec3> {
    static std::string Name() { return "vec3"; }
    static bool Parse(const json& j, glm::vec3& out, std::string&) {
        return detail::JsonToVec3(j, out);
    }
    static json ToJson(const glm::vec3& v) { return json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldTraits<glm::vec2> {
    static std::string Name() { return "vec2"; }
    static bool Parse(const json& j, glm::vec2& out, std::string&) {
        return detail::JsonToVec2(j, out);
    }
    static json ToJson(const glm::vec2& v) { return json::array({v.x, v.y}); }
};
template <>
struct FieldTraits<Color> {
    static std::string Name() { return "colour"; }
    static bool Parse(const json& j, Color& out, std::string&) {
        return detail::JsonToColor(j, out);
    }
    static json ToJson(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }
};
template <>
struct FieldTraits<ClipName> {
    static std::string Name() { return "clip name"; }
    static bool Parse(const json& j, ClipName& out, std::string&) {
        if (!j.is_string()) return false;
        out.name = j.get<std::string>();
        return true;
    }
    static json ToJson(const ClipName& v) { return v.name; }
};
template <>
struct FieldTraits<PictureName> {
    static std::string Name() { return "picture name"; }
    static bool Parse(const json& j, PictureName& out, std::string&) {
        if (!j.is_string()) return false;
        out.name = j.get<std::string>();
        return true;
    }
    static json ToJson(const PictureName& v) { return v.name; }
};

template <class T>
struct RefTraits {
    static std::string TargetName() {
        if constexpr (std::is_same_v<T, Object>)
            return "Object";
        else if constexpr (std::is_same_v<T, Transform>)
            return "Transform";
        else
            return DemangledName(typeid(T).name());
    }
    /// What a path binds for this reference type: the object, its transform, or its
    /// component of type T (null when the object has none).
    static T* Bind(Object* o) {
        if (!o) return nullptr;
        if constexpr (std::is_same_v<T, Object>)
            return o;
        else if constexpr (std::is_same_v<T, Transform>)
            return &o->transform;
        else
            return o->GetComponent<T>();
    }
    static Object* ObjectOf(T* t) {
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, Object>)
            return t;
        else
            return &t->object();
    }
};

// --- the reflector -----------------------------------------------------------------

/// Collects the fields, statics and handlers one component class declares in its
/// `static void Reflect(Reflector<T>& r)`.
template <class T>
class Reflector {
public:
    explicit Reflector(ClassInfo& info) : info_(info) {}

    /// A value field (bool, int32_t, float, string, vec2, vec3, Color, ClipName, PictureName,
    /// a Ref, or a std::vector of any of those).
    template <class V>
    Reflector& field(std::string name, V T::*member) {
        info_.fields.push_back(MakeField(std::move(name), member));
        return *this;
    }
    /// An enum-like string field: only `choices` are accepted.
    Reflector& field(std::string name, std::string T::*member, std::vector<std::string> choices) {
        FieldInfo f = MakeField(std::move(name), member);
        f.choices = choices;
        f.typeName = "one of";
        for (auto& c : choices) f.typeName += " \"" + c + "\"";
        auto inner = f.load;
        f.load = [inner, choices, member](Component& c, const json& j, FieldContext& ctx) {
            if (!j.is_string() ||
                std::find(choices.begin(), choices.end(), j.get<std::string>()) == choices.end()) {
                std::string allowed;
                for (auto& ch : choices) allowed += (allowed.empty() ? "\"" : ", \"") + ch + "\"";
                ctx.Error("expected one of " + allowed + ", found " + detail::Describe(j));
                return;
            }
            static_cast<T&>(c).*member = j.get<std::string>();
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// Marks the field declared last as a reference the scene must fill (the default for
    /// references).
    Reflector& required() {
        if (!info_.fields.empty()) info_.fields.back().required = true;
        return *this;
    }
    /// Marks the reference declared last as one the scene may leave empty.
    Reflector& optional() {
        if (!info_.fields.empty()) info_.fields.back().required = false;
        return *this;
    }
    /// Marks the field declared last as run-time state: play scripts read and set it; a
    /// scene file that sets it is an error.
    Reflector& state() {
        if (!info_.fields.empty()) {
            info_.fields.back().state = true;
            info_.fields.back().required = false;
        }
        return *this;
    }
    /// A field declared as state (`field(...).state()` in one step).
    template <class V>
    Reflector& state(std::string name, V T::*member) {
        return field(std::move(name), member).state();
    }

    /// One element of a list of references under its own name: members of a family that
    /// name their slots (`kapi1`…`kapi10`) keep one list in the code. The list grows to hold
    /// `index`.
    template <class U>
    Reflector& element(std::string name, std::vector<Ref<U>> T::*member, size_t index);

    /// A field with its own JSON form (animation clips, button bindings): `load` reports
    /// problems through ctx.Error, `get` gives the value back as JSON.
    Reflector& custom(std::string name, std::string typeName,
                      std::function<void(T&, const json&, FieldContext&)> load,
                      std::function<json(const T&)> get) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = std::move(typeName);
        f.load = [load](Component& c, const json& j, FieldContext& ctx) {
            load(static_cast<T&>(c), j, ctx);
        };
        f.get = [get](const Component& c) { return get(static_cast<const T&>(c)); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A static field of the class, registered with its initial (current) value.
    template <class V>
    Reflector& statics(std::string name, V* field) {
        Statics::Register(info_.name, name, field);
        StaticInfo s;
        s.name = std::move(name);
        s.typeName = FieldTraits<V>::Name();
        s.get = [field] { return FieldTraits<V>::ToJson(*field); };
        s.set = [field](const json& j) {
            std::string err;
            V v{};
            if (!FieldTraits<V>::Parse(j, v, err)) return false;
            *field = v;
            return true;
        };
        info_.statics.push_back(std::move(s));
        return *this;
    }

    /// A live-instance static (`keys::instance`): readable by name, reset on restart.
    template <class U>
    Reflector& statics(std::string name, Ref<U>* field) {
        Statics::Register(info_.name, name, field);
        StaticInfo s;
        s.name = std::move(name);
        s.typeName = "ref " + RefTraits<U>::TargetName();
        s.get = [field] { return detail::PathOf(RefTraits<U>::ObjectOf(field->get())); };
        s.set = [](const json&) { return false; };
        info_.statics.push_back(std::move(s));
        return *this;
    }

    /// A save key and the static that mirrors it (`S` is an `eng::Saved<&field, "key">`):
    /// the static, its load and save routines as handlers, and the key in the save format.
    template <class S>
    Reflector& saved(std::string name, std::string load, std::string save, std::string meaning) {
        statics(name, S::field());
        handler(load, &S::Load);
        handler(save, &S::Save);
        SaveKeys::Declare({S::key(), S::type, info_.name, info_.name + "." + name, std::move(load),
                           std::move(save), std::move(meaning)});
        return *this;
    }
    /// The same, for a key whose routines do more than move the value (they are given).
    template <class S>
    Reflector& saved(std::string name, std::string load, void (*loadFn)(), std::string save,
                     void (*saveFn)(), std::string meaning) {
        statics(name, S::field());
        handler(load, loadFn);
        handler(save, saveFn);
        SaveKeys::Declare({S::key(), S::type, info_.name, info_.name + "." + name, std::move(load),
                           std::move(save), std::move(meaning)});
        return *this;
    }
    /// A save key held outside a static (an instance field read and written by routines of
    /// their own); declared so the save format is complete. `mirror` is "Class.field".
    Reflector& savedKey(std::string key, PrefType type, std::string mirror, std::string meaning) {
        std::string holder = mirror.substr(0, mirror.find('.'));
        SaveKeys::Declare({std::move(key), type, std::move(holder), std::move(mirror), "", "",
                           std::move(meaning)});
        return *this;
    }

    /// A handler without arguments (buttons) or with one float (sliders).
    Reflector& handler(std::string name, void (T::*method)()) {
        info_.handlers.push_back({std::move(name), false, false, [method](Component* c, float) {
                                      (static_cast<T*>(c)->*method)();
                                  }});
        return *this;
    }
    Reflector& handler(std::string name, void (T::*method)(float)) {
        info_.handlers.push_back({std::move(name), true, false, [method](Component* c, float v) {
                                      (static_cast<T*>(c)->*method)(v);
                                  }});
        return *this;
    }
    /// A timed sequence by name (the ads start a level's finish this way): calling it starts
    /// the sequence on the component.
    Reflector& handler(std::string name, Sequence (T::*method)()) {
        info_.handlers.push_back({std::move(name), false, false, [method](Component* c, float) {
                                      c->StartSequence((static_cast<T*>(c)->*method)());
                                  }});
        return *this;
    }
    /// A static routine callable by name (`coinSistem.Kaydetcoin`).
    Reflector& handler(std::string name, void (*fn)()) {
        info_.handlers.push_back({std::move(name), false, true, [fn](Component*, float) { fn(); }});
        return *this;
    }

    ClassInfo& info() { return info_; }

private:
    template <class V>
    static FieldInfo MakeField(std::string name, V T::*member);

    ClassInfo& info_;
};

template <class V>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};
template <class V>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
    using Element = E;
};
template <class V>
struct IsRefVector : std::false_type {};
template <class U>
struct IsRefVector<std::vector<Ref<U>>> : std::true_type {
    using Target = U;
};

template <class T>
template <class V>
FieldInfo Reflector<T>::MakeField(std::string name, V T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    if constexpr (IsRef<V>::value) {
        using U = typename IsRef<V>::Target;
        f.reference = true;
        f.required = true;
        f.typeName = "ref " + RefTraits<U>::TargetName();
        f.bindSite = [member](Component& c, const char* name) {
            (static_cast<T&>(c).*member).SetSite(&c, name);
        };
        f.load = [member](Component& c, const json& j, FieldContext& ctx) {
            if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
                (static_cast<T&>(c).*member).Reset();
                return;
            }
            if (!j.is_string()) {
                ctx.Error("expected a path to a " + RefTraits<U>::TargetName() + ", found " +
                          detail::Describe(j));
                return;
            }
            Ref<U>* ref = &(static_cast<T&>(c).*member);
            ctx.DeferResolve(j.get<std::string>(), [ref](Object* o, const std::string& path,
                                                         FieldContext& ctx) {
                if (!o) return ctx.Error("unresolved reference \"" + path + "\"");
                U* target = RefTraits<U>::Bind(o);
                if (!target)
                    return ctx.Error("\"" + path + "\" has no " + RefTraits<U>::TargetName());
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
        f.unbound = [member](const Component& c) {
            return !(static_cast<const T&>(c).*member).get();
        };
    } else if constexpr (IsRefVector<V>::value) {
        using U = typename IsRefVector<V>::Target;
        f.reference = true;
        f.required = true;
        f.typeName = "array of ref " + RefTraits<U>::TargetName();
        f.bindSite = [member](Component& c, const char* name) {
            auto& v = static_cast<T&>(c).*member;
            for (size_t i = 0; i < v.size(); ++i) v[i].SetSite(&c, name, static_cast<int>(i));
        };
        f.load = [member](Component& c, const json& j, FieldContext& ctx) {
            if (!j.is_array()) {
                ctx.Error("expected an array of paths, found " + detail::Describe(j));
                return;
            }
            T* self = &static_cast<T&>(c);
            auto& vec = self->*member;
            vec.assign(j.size(), {});
            for (size_t i = 0; i < j.size(); ++i) {
                if (j[i].is_null() || (j[i].is_string() && j[i].get<std::string>().empty()))
                    continue;
                if (!j[i].is_string()) {
                    ctx.Error("element " + std::to_string(i) + ": expected a path, found " +
                              detail::Describe(j[i]));
                    continue;
                }
                // The list, not its element: a later override may have resized it by then.
                ctx.DeferResolve(j[i].get<std::string>(), [v = &vec, i](Object* o,
                                                                        const std::string& path,
                                                                        FieldContext& ctx) {
                    if (!o)
                        return ctx.Error("element " + std::to_string(i) +
                                         ": unresolved reference \"" + path + "\"");
                    U* target = RefTraits<U>::Bind(o);
                    if (!target)
                        return ctx.Error("element " + std::to_string(i) + ": \"" + path +
                                         "\" has no " + RefTraits<U>::TargetName());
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
            return v.empty() || std::any_of(v.begin(), v.end(), [](auto& r) { return !r.get(); });
        };
    } else if constexpr (IsVector<V>::value) {
        using E = typename IsVector<V>::Element;
        f.typeName = "array of " + FieldTraits<E>::Name();
        f.load = [member](Component& c, const json& j, FieldContext& ctx) {
            if (!j.is_array()) {
                ctx.Error("expected an array of " + FieldTraits<E>::Name() + ", found " +
                          detail::Describe(j));
                return;
            }
            V out;
            for (size_t i = 0; i < j.size(); ++i) {
                E e{};
                std::string err;
                if (!FieldTraits<E>::Parse(j[i], e, err)) {
                    ctx.Error("element " + std::to_string(i) + ": expected " +
                              FieldTraits<E>::Name() + ", found " + detail::Describe(j[i]));
                    return;
                }
                out.push_back(std::move(e));
            }
            static_cast<T&>(c).*member = std::move(out);
        };
        f.get = [member](const Component& c) {
            json out = json::array();
            for (auto& e : static_cast<const T&>(c).*member)
                out.push_back(FieldTraits<E>::ToJson(e));
            return out;
        };
    } else {
        f.typeName = FieldTraits<V>::Name();
        f.load = [member](Component& c, const json& j, FieldContext& ctx) {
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
    }
    return f;
}

template <class T>
template <class U>
Reflector<T>& Reflector<T>::element(std::string name, std::vector<Ref<U>> T::*member,
                                    size_t index) {
    FieldInfo f;
    f.name = std::move(name);
    f.reference = true;
    f.required = true;
    f.typeName = "ref " + RefTraits<U>::TargetName();
    auto slot = [member, index](T& c) -> Ref<U>& {
        auto& v = c.*member;
        if (v.size() <= index) v.resize(index + 1);
        return v[index];
    };
    f.load = [slot](Component& c, const json& j, FieldContext& ctx) {
        T* self = &static_cast<T&>(c);
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            slot(*self).Reset();
            return;
        }
        if (!j.is_string()) {
            ctx.Error("expected a path to a " + RefTraits<U>::TargetName() + ", found " +
                      detail::Describe(j));
            return;
        }
        ctx.DeferResolve(j.get<std::string>(), [self, slot](Object* o, const std::string& path,
                                                            FieldContext& ctx) {
            if (!o) return ctx.Error("unresolved reference \"" + path + "\"");
            U* target = RefTraits<U>::Bind(o);
            if (!target) return ctx.Error("\"" + path + "\" has no " + RefTraits<U>::TargetName());
            slot(*self).Reset(target);
        });
    };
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
        return index >= v.size() || !v[index].get();
    };
    f.bindSite = [slot](Component& c, const char* n) { slot(static_cast<T&>(c)).SetSite(&c, n); };
    info_.fields.push_back(std::move(f));
    return *this;
}

// --- families ----------------------------------------------------------------------

/// A name kept for the whole run (field names that refs point at for their error line).
const char* KeepName(const std::string& name);

// --- the registry ------------------------------------------------------------------

/// Maps component class names to their factories and reflection. One central list of
/// registrations (the engine's and the game's) fills it at start-up.
class Registry {
public:
    static Registry& Get();

    /// Registers T under `name` (its own class name in the game). Registering a name twice
    /// keeps the first.
    template <class T>
    ClassInfo& Register(const std::string& name) {
        return Register<T>(name, [] { return std::make_unique<T>(); });
    }
    /// Registers T with a reflect function kept outside the class (engine classes below the
    /// scene layer, such as Camera).
    template <class T>
    ClassInfo& RegisterWith(const std::string& name, void (*reflect)(Reflector<T>&)) {
        ClassInfo& info = Register<T>(name);
        if (info.fields.empty() && info.handlers.empty() && info.statics.empty()) {
            Reflector<T> r(info);
            reflect(r);
        }
        return info;
    }
    /// One member of a family: T's behaviour under `name`, built with its own row of data.
    template <class T>
    ClassInfo& RegisterFamily(const std::string& name, std::function<void(T&)> row) {
        return Register<T>(name, [row] {
            auto c = std::make_unique<T>();
            row(*c);
            return c;
        });
    }

    /// One member of a family built from rows: `T` derives from `FamilyMember<Row>` and
    /// declares `static void Reflect(Reflector<T>&, Row&)`, which names the member's fields
    /// and statics from its row. Each registered name keeps its own row, so statics declared
    /// on the row (`row.instance`) are that name's alone.
    template <class T>
    requires requires { typename T::Row; }
    ClassInfo& RegisterFamily(const std::string& name, typename T::Row row) {
        if (auto* existing = FindMutable(name)) return *existing;
        auto shared = std::make_shared<typename T::Row>(std::move(row));
        auto info = std::make_unique<ClassInfo>();
        info->name = name;
        info->type = ComponentType{name, ComponentType::HooksOf<T>()};
        info->row = shared;
        typename T::Row* r = shared.get();
        info->create = [r]() -> std::unique_ptr<Component> {
            auto c = std::make_unique<T>();
            static_cast<FamilyMember<typename T::Row>&>(*c).row_ = r;
            return c;
        };
        Reflector<T> reflector(*info);
        T::Reflect(reflector, *r);
        return Add(std::move(info));
    }

    const ClassInfo* Find(std::string_view name) const;
    /// The class info of a live component (by the name it was created under).
    const ClassInfo* Of(const Component& c) const { return Find(c.typeName()); }
    std::vector<const ClassInfo*> All() const;

    /// Creates a component by name and attaches it to `object`; null for an unknown name.
    Component* Create(std::string_view name, Object& object) const;

private:
    template <class T>
    ClassInfo& Register(const std::string& name, std::function<std::unique_ptr<Component>()> make) {
        if (auto* existing = FindMutable(name)) return *existing;
        auto info = std::make_unique<ClassInfo>();
        info->name = name;
        info->type = ComponentType{name, ComponentType::HooksOf<T>()};
        info->create = [make] { return make(); };
        Reflector<T> r(*info);
        if constexpr (requires(Reflector<T> & rr) { T::Reflect(rr); }) T::Reflect(r);
        return Add(std::move(info));
    }
    ClassInfo& Add(std::unique_ptr<ClassInfo> info);
    ClassInfo* FindMutable(std::string_view name);
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    // By name, since a scene looks a class up for every component it makes; the views are of
    // the names in classes_.
    std::unordered_map<std::string_view, ClassInfo*> byName_;
};

/// Sets a field by name from JSON at run time (the runner's `set`), resolving references
/// against the running scene at once. Returns "" or the error.
std::string SetFieldNow(Component& c, const FieldInfo& field, const json& value);

}  // namespace eng
