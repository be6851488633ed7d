#pragma once
#include <nlohmann/json.hpp>
#include <ostream>

namespace eng {
struct ClassInfo;
struct FieldInfo;
}  // namespace eng

namespace karanlik {
/// A component as data: its fields (type, configuration or state, reference, choices, unit,
/// range), statics and handlers (`karanlik components --json`).
nlohmann::json ComponentJson(const eng::ClassInfo& c);
/// A JSON Schema (draft 7) of scene files and prefabs, from the registered components and
/// stanzas, for editors: objects, transforms, rects, visuals, layouts, prefabs, and every
/// component with its fields' types and ranges. Scene files may hold comments; an editor that
/// validates them must allow those. The game's components must be registered first.
nlohmann::json SceneSchema();
/// `karanlik schema`: prints SceneSchema(); returns 0.
int RunSchema(std::ostream& out);
}  // namespace karanlik
