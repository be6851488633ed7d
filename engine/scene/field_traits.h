/*
 * Supplies the compile-time pieces the reflector picks by a field's type. FieldTraits names a type
 * and converts it from and to JSON, with Parse returning false when the JSON has the wrong kind or
 * range. RefTraits goes between an object and whatever a reference to it holds, in both
 * directions. IsRef, IsVector and IsRefVector sort fields into plain values, references and lists.
 * FieldTraits has no general definition, so using it on a type without a specialization fails to
 * compile.
 */
#pragma once
// How each kind of reflected value is read from and written to a scene file, and what a
// reference binds: the reflector (engine/scene/reflect.h) builds its fields from these.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {

using json = nlohmann::json;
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
        // Only true and false are accepted; 0 and 1 are numbers in JSON and are refused.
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
        // The JSON parser stores non-negative integers as unsigned, so 5 is read here and -5 in
        // the next branch. This test must come first, because is_number_integer() is true for
        // unsigned values as well.
        if (j.is_number_unsigned()) {
            // Read as unsigned: past INT64_MAX a signed read would wrap to a small number.
            const auto v = j.get<uint64_t>();
            // Compared before narrowing: 2147483647 passes and 2147483648 is refused instead of
            // wrapping to a negative number.
            if (v > static_cast<uint64_t>(INT32_MAX)) return false;
            out = static_cast<int32_t>(v);
            return true;
        }
        if (j.is_number_integer()) {
            const auto v = j.get<int64_t>();
            // The 64-bit value is checked at both ends before it is narrowed, and `out` is left
            // alone when it does not fit.
            if (v < INT32_MIN || v > INT32_MAX) return false;
            out = static_cast<int32_t>(v);
            return true;
        }
        // A float with a whole value counts as an integer, so 3.0 reads as 3 and 3.5 is refused.
        // FieldRange::Limit leaves such a float behind when it moves an integer to one of its
        // bounds.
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
        // Numbers are not turned into text: 5 is refused where "5" is accepted.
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
    // Written as a plain array in x, y, z order; changing the order would change the meaning of
    // saved files.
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
    // Alpha is written as the fourth number even when the colour is opaque.
    static json ToJson(const Color& c) { return json::array({c.r, c.g, c.b, c.a}); }
};
template <>
struct FieldTraits<ClipName> {
    static std::string Name() { return "clip name"; }
    static bool Parse(const json& j, ClipName& out, std::string&) {
        // Checks only that the value is a string, not that a clip of that name exists. The
        // separate type gives the field its own name in messages and listings.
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
        // As with clip names, a name that matches no picture still parses.
        if (!j.is_string()) return false;
        out.name = j.get<std::string>();
        return true;
    }
    static json ToJson(const PictureName& v) { return v.name; }
};

template <class T>
struct RefTraits {
    // Object and Transform have fixed names; a component type is named after its C++ class.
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
        // The branch is chosen at compile time. A transform is a member of the object and not one
        // of its components, so GetComponent would not be the way to reach it.
        if constexpr (std::is_same_v<T, Object>)
            return o;
        else if constexpr (std::is_same_v<T, Transform>)
            return &o->transform;
        else
            return o->GetComponent<T>();
    }
    // The way back from Bind: gives the object that a bound pointer belongs to, and null for null.
    static Object* ObjectOf(T* t) {
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, Object>)
            return t;
        else
            return &t->object();
    }
};

// Target exists only in the matching specialization, so code must test the value with if constexpr
// before naming it.
template <class V>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};
// A vector of references matches this trait as well as IsRefVector, so code that treats the two
// differently has to test IsRefVector first.
template <class V>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {
    using Element = E;
};
// Target is the referenced type U itself, one step further in than IsVector's Element, which would
// be Ref<U>.
template <class V>
struct IsRefVector : std::false_type {};
template <class U>
struct IsRefVector<std::vector<Ref<U>>> : std::true_type {
    using Target = U;
};

}  // namespace eng
