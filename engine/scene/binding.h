#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {

/// A call from a button or slider into a component, written "/Path:Type.handler" in the
/// scene file; resolved once the whole scene is built.
struct Binding {
    std::string text;      ///< as written
    Ref<Object> target;    ///< the object carrying the component (empty for statics)
    std::string typeName;  ///< the component's registered name
    const HandlerInfo* handler = nullptr;

    /// Calls the handler, passing `value` when it takes one. An absent target logs an error.
    void Invoke(float value = 0) const;
};

/// Splits "/Path:Type.handler"; false when malformed.
bool ParseBinding(const std::string& text, std::string& path, std::string& type,
                  std::string& handler);

/// Loads an array of bindings. `valueArg`: the widget passes a float (sliders), so handlers
/// may take one; buttons need handlers without arguments.
void LoadBindings(std::vector<Binding>& out, const nlohmann::json& j, FieldContext& ctx,
                  bool valueArg);
nlohmann::json BindingsToJson(const std::vector<Binding>& bindings);

}  // namespace eng
