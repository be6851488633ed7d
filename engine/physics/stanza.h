#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/object.h"

namespace eng {

/// Gives `object` the collider a scene file's "collider" stanza describes:
///   {"type": "box", "center": [x, y, z], "size": [x, y, z], "trigger": false}
///   {"type": "capsule", "center": [x, y, z], "radius": 0.4, "height": 1.8, "trigger": false}
/// Every key but "type" is optional. It replaces a collider the object already has (a
/// prefab instance overriding the prefab's). On a bad stanza nothing changes and `error`
/// names the key and what was wrong.
bool LoadColliderStanza(Object& object, const nlohmann::json& stanza, std::string& error);

/// Gives `object` the body a "body" stanza describes, replacing one it already has:
/// {"kinematic": true, "freeze": [false, false, false], "gravity": true} (freeze: position
/// constraints on x, y, z). Keys are optional.
bool LoadBodyStanza(Object& object, const nlohmann::json& stanza, std::string& error);

}  // namespace eng
