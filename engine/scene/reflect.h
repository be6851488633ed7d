#pragma once
#include <algorithm>
#include <functional>
#include <map>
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
#include "engine/scene/field_range.h"
#include "engine/scene/field_traits.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {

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
    /// Reports a value outside its field's range that was clamped or refused: the scene still
    /// runs, and `karanlik check` reports it as the error it is.
    virtual void OutOfRange(const std::string& message) { Error(message); }
    /// Reports content that names a component by an old name: the scene loads as written, and
    /// `karanlik check` says what the name is now.
    virtual void OldName(const std::string& /*written*/) {}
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
    /// What a number means ("m/s", "s", "degrees"); empty when it needs no unit.
    std::string unit;
    /// The values a number field (or each number of a vector or list) may take.
    std::optional<FieldRange> range;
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

/// A name kept for the whole run (field names that refs point at for their error line).
const char* KeepName(const std::string& name);

namespace detail {
using FieldLoad = std::function<void(Component&, const json&, FieldContext&)>;
/// `load` behind a check of `range`: a value outside it is reported (ctx.OutOfRange) and
/// clamped, or refused where the range excludes its end.
FieldLoad LimitedLoad(FieldLoad load, FieldRange range, std::function<json(const Component&)> get);
}  // namespace detail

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

    /// Allows the number field declared last (or each number of its vector or list) only
    /// `min` to `max`: a scene value outside is reported and clamped to the nearer end.
    Reflector& range(double min, double max) { return limit({min, max, false}); }
    /// Allows `min` and above; a value below is reported and raised to `min`.
    Reflector& atLeast(double min) { return limit({min, FieldRange::kNone, false}); }
    /// Allows only values above `min` (a speed of 0 would never move): a value at or below it
    /// is reported and the field keeps the value it had.
    Reflector& above(double min) { return limit({min, FieldRange::kNone, true}); }
    /// What the number field declared last means ("m/s", "s", "degrees").
    Reflector& unit(std::string unit) {
        if (!info_.fields.empty()) info_.fields.back().unit = std::move(unit);
        return *this;
    }

    /// A reference to the component of class `type` on the object the scene names: for a
    /// family whose members reach components of different classes through one field.
    /// `type` is a registered name; the field is required unless declared optional.
    Reflector& component(std::string name, Ref<Component> T::*member, std::string type);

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
    template <class U, class Binder>
    static FieldInfo RefField(std::string name, Ref<U> T::*member, Binder bind);
    template <class U>
    static FieldInfo RefListField(std::string name, std::vector<Ref<U>> T::*member);
    template <class V>
    static FieldInfo ListField(std::string name, V T::*member);
    template <class V>
    static FieldInfo ValueField(std::string name, V T::*member);
    Reflector& limit(FieldRange range) {
        if (info_.fields.empty()) return *this;
        FieldInfo& f = info_.fields.back();
        f.range = range;
        f.load = detail::LimitedLoad(std::move(f.load), range, f.get);
        return *this;
    }

    ClassInfo& info_;
};

}  // namespace eng

#include "engine/scene/reflect_fields.h"

namespace eng {

// --- the registry ------------------------------------------------------------------

/// Maps component class names to their factories and reflection. One central list of
/// registrations (the engine's and the game's) fills it at start-up.
class Registry {
public:
    static Registry& Get();

    /// Registers T under `name` (its own class name in the game). Registering a name twice
    /// keeps the first; an old name (Alias) is taken too.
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
        info->type = ComponentType{name, ComponentType::HooksOf<T>(), {}};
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

    /// Lets `oldName` stand for the registered `name`, for a class renamed after content used
    /// it: every lookup by name (scene files and their prefab overrides, bindings, play
    /// scripts' fields and statics, `components`) goes through Find and the component's type,
    /// so all of them accept it, and a component made from it is the `name` one. False, and
    /// nothing done, when `name` is not registered or `oldName` is taken.
    bool Alias(const std::string& oldName, const std::string& name);
    /// The registered name `oldName` now stands for; null when it is no old name.
    const std::string* RenamedTo(std::string_view oldName) const;
    /// The old names of `info`'s class, in the order they were declared.
    const std::vector<std::string>& OldNames(const ClassInfo& info) const {
        return info.type.oldNames;
    }

    /// The class registered as `name`, or whose old name it is; null when neither.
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
        info->type = ComponentType{name, ComponentType::HooksOf<T>(), {}};
        info->create = [make] { return make(); };
        Reflector<T> r(*info);
        if constexpr (requires(Reflector<T> & rr) { T::Reflect(rr); }) T::Reflect(r);
        return Add(std::move(info));
    }
    ClassInfo& Add(std::unique_ptr<ClassInfo> info);
    ClassInfo* FindMutable(std::string_view name);
    std::vector<std::unique_ptr<ClassInfo>> classes_;
    // Old name to new; the keys are where byName_'s views of old names point.
    std::map<std::string, std::string, std::less<>> renamed_;
    // By name (old names too), since a scene looks a class up for every component it makes; the
    // views are of the names in classes_ and renamed_.
    std::unordered_map<std::string_view, ClassInfo*> byName_;
};

/// Sets a field by name from JSON at run time (the runner's `set`), resolving references
/// against the running scene at once. Returns "" or the error.
std::string SetFieldNow(Component& c, const FieldInfo& field, const json& value);

}  // namespace eng
