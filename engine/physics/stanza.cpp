/*
 * Turns JSON stanzas into collider and body components. Each loader checks the stanza's form and
 * keys, then parses values into locals that start at the defaults. Only when every check has
 * passed does it remove the existing component and add the new one, so a rejected stanza leaves
 * the object as it was. The helpers write an error naming the offending key, and the loaders stop
 * at the first one.
 */
#include "engine/physics/stanza.h"

#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/physics/body.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"

namespace eng {
namespace {
using json = nlohmann::json;

std::string Shown(const json& j) {
    std::string s = j.dump();
    // Keeps error messages short: longer text is cut to 37 characters plus three dots, 40 in
    // total.
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// Returns true when it finds a stray key, the reverse of the value readers below, which return
// true on success. Only the first stray key is reported, along with the accepted ones.
bool UnknownKeys(const json& j, std::initializer_list<const char*> known, const char* what,
                 std::string& error) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok |= it.key() == k;
        if (!ok) {
            std::string list;
            for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            error = std::string(what) + "." + it.key() + ": unknown key (known: " + list + ")";
            return true;
        }
    }
    return false;
}

bool Vec3(const json& j, const char* key, glm::vec3& out, bool nonNegative, std::string& error) {
    // A missing key is a success that leaves out at the caller's default. The test must come
    // first, since indexing a const json object with an absent key is not allowed.
    if (!j.contains(key)) return true;
    const json& v = j[key];
    bool ok = v.is_array() && v.size() == 3;
    // Having ok in the loop condition stops elements being read from a value that is not an array
    // of three.
    for (size_t i = 0; ok && i < 3; ++i)
        ok = v[i].is_number() && (!nonNegative || v[i].get<double>() >= 0.0);
    if (!ok) {
        error = std::string("collider.") + key + ": expected [x, y, z] of " +
                (nonNegative ? "numbers >= 0" : "numbers") + ", found " + Shown(v);
        return false;
    }
    // Assigned only after all three elements passed, so a failure leaves out untouched.
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

bool Number(const json& j, const char* key, float& out, bool positive, std::string& error) {
    if (!j.contains(key)) return true;
    const json& v = j[key];
    // The type test comes first because get<double>() throws on a non-number. The positive flag
    // decides about zero: a radius of 0 is refused, while a height of 0 passes and the capsule
    // later raises it to its diameter.
    if (!v.is_number() || (positive ? v.get<double>() <= 0.0 : v.get<double>() < 0.0)) {
        error = std::string("collider.") + key + ": expected a number " +
                (positive ? "> 0" : ">= 0") + ", found " + Shown(v);
        return false;
    }
    out = v.get<float>();
    return true;
}

// Takes the stanza's name as what, because colliders and bodies both use it. Numbers such as 0 or
// 1 are refused.
bool Flag(const json& j, const char* what, const char* key, bool& out, std::string& error) {
    if (!j.contains(key)) return true;
    if (!j[key].is_boolean()) {
        error = std::string(what) + "." + key + ": expected true or false, found " + Shown(j[key]);
        return false;
    }
    out = j[key].get<bool>();
    return true;
}

// A stanza describes the object's one collider or body: what the object already has of that
// kind (a prefab's, under an instance's override) goes before the new one comes.
template <class T>
void RemoveExisting(Object& object) {
    // Destroy handles a component that RemoveBeforeLoad reports it did not remove.
    for (T* old : object.GetComponents<T>())
        if (!object.RemoveBeforeLoad(*old)) Destroy(*old);
}
}  // namespace

bool LoadColliderStanza(Object& object, const json& stanza, std::string& error) {
    if (!stanza.is_object()) {
        error = "collider: expected an object, found " + Shown(stanza);
        return false;
    }
    if (!stanza.contains("type") || !stanza["type"].is_string()) {
        error = "collider.type: expected \"box\" or \"capsule\"";
        return false;
    }
    const std::string type = stanza["type"].get<std::string>();
    glm::vec3 center(0.0f);
    bool trigger = false;
    bool fixed = false;
    if (type == "box") {
        // The accepted keys depend on the type, so a radius on a box is an error rather than being
        // ignored.
        if (UnknownKeys(stanza, {"type", "center", "size", "trigger", "fixed"}, "collider", error))
            return false;
        glm::vec3 size(1.0f);
        // The chain stops at the first failure, so error describes that key and no later reader
        // overwrites it.
        if (!Vec3(stanza, "center", center, false, error) ||
            !Vec3(stanza, "size", size, true, error) ||
            !Flag(stanza, "collider", "trigger", trigger, error) ||
            !Flag(stanza, "collider", "fixed", fixed, error))
            return false;
        // Comes after the last check, so bad input cannot cost the object its old collider, and
        // before AddComponent, so the new one is not removed too.
        RemoveExisting<Collider>(object);
        auto& c = object.AddComponent<BoxCollider>();
        c.fixedInPlace = fixed;
        c.center = center;
        c.size = size;
        c.isTrigger = trigger;
        return true;
    }
    if (type == "capsule") {
        if (UnknownKeys(stanza, {"type", "center", "radius", "height", "trigger", "fixed"},
                        "collider", error))
            return false;
        float radius = 0.5f, height = 2.0f;
        if (!Vec3(stanza, "center", center, false, error) ||
            !Number(stanza, "radius", radius, true, error) ||
            !Number(stanza, "height", height, false, error) ||
            !Flag(stanza, "collider", "trigger", trigger, error) ||
            !Flag(stanza, "collider", "fixed", fixed, error))
            return false;
        // Removes by the base type, as a capsule may replace a box.
        RemoveExisting<Collider>(object);
        auto& c = object.AddComponent<CapsuleCollider>();
        c.fixedInPlace = fixed;
        c.center = center;
        c.radius = radius;
        c.height = height;
        c.isTrigger = trigger;
        return true;
    }
    error = "collider.type: expected \"box\" or \"capsule\", found " + Shown(stanza["type"]);
    return false;
}

bool LoadBodyStanza(Object& object, const json& stanza, std::string& error) {
    if (!stanza.is_object()) {
        error = "body: expected an object, found " + Shown(stanza);
        return false;
    }
    if (UnknownKeys(stanza, {"kinematic", "freeze", "gravity"}, "body", error)) return false;
    bool kinematic = false, gravity = true;
    glm::bvec3 freeze(false);
    if (!Flag(stanza, "body", "kinematic", kinematic, error) ||
        !Flag(stanza, "body", "gravity", gravity, error))
        return false;
    if (stanza.contains("freeze")) {
        const json& f = stanza["freeze"];
        bool ok = f.is_array() && f.size() == 3;
        // Each entry must be a real boolean; [1, 0, 0] is refused.
        for (size_t i = 0; ok && i < 3; ++i) ok = f[i].is_boolean();
        if (!ok) {
            error = "body.freeze: expected [x, y, z] of true or false, found " + Shown(f);
            return false;
        }
        freeze = {f[0].get<bool>(), f[1].get<bool>(), f[2].get<bool>()};
    }
    // As with colliders, the old body goes only once the whole stanza has been accepted. Omitted
    // keys then give a dynamic, unfrozen body with gravity.
    RemoveExisting<Body>(object);
    auto& b = object.AddComponent<Body>();
    b.kinematic = kinematic;
    b.useGravity = gravity;
    b.freezePosition = freeze;
    return true;
}

}  // namespace eng
