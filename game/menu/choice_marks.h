#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/color.h"

namespace eng {
class Image;
class Scene;
}  // namespace eng

namespace game {

/// Lights up the button of the current choice among a set of buttons (the languages, the
/// graphics levels), so the player sees what is chosen. A button belongs to the set when one
/// of its click bindings ends with one of `handlers` (".Tr"); the one ending with `chosen` is
/// lit, the others get their scene colour back. `normal` keeps those colours; it belongs to
/// the calling component, so it lives as long as the scene.
void MarkChoice(eng::Scene& scene, const std::vector<std::string>& handlers,
                const std::string& chosen, std::map<const eng::Image*, eng::Color>& normal);

}  // namespace game
