#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/color.h"
#include "engine/core/object.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {

struct ClassInfo;

/// The keys of an object's "layout" (engine/scene/scene_loader.h), read through the reflector
/// as "rect" and "visual" are. It is not a component a scene adds: the loader fills one while
/// it draws the grid into walls, floors and objects.
class Layout : public Component {
public:
    float cell = 2.0f;        ///< metres a cell is wide and deep
    float wallHeight = 3.0f;  ///< metres
    Color wallColor{0.35f, 0.33f, 0.3f, 1};
    Color floorColor{0.2f, 0.2f, 0.2f, 1};
    Color ceilingColor{0.3f, 0.3f, 0.3f, 1};
    std::string wallMaterial, floorMaterial, ceilingMaterial;  ///< Visual::Materials(), or ""
    bool ceiling = false;  ///< one slab over the grid, resting on the walls
    /// The grid (strings, far side first) and the legend, as the scene file wrote them; they
    /// live as long as the document being built.
    const nlohmann::json* rows = nullptr;
    const nlohmann::json* legend = nullptr;

    static void Reflect(Reflector<Layout>& r);
    /// The layout's keys as the reflector knows them.
    static const ClassInfo& Info();
};

}  // namespace eng
