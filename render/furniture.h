#pragma once
#include <string>

#include "render/mesh_builder.h"

namespace render {

/// Builds the furniture model `name` (bed, hospital bed, cabinet, drawers, shelves, seats and
/// the rest of the rooms' pieces) into `m`, at its real size in metres: standing on y = 0,
/// centred on X and Z, its front (doors, drawer fronts, a seat's open side) towards +Z and a
/// bed's head towards -Z. Parts painted with a fixed colour keep it; the rest takes the
/// visual's colour. Each stays within a few hundred triangles, as a room holds dozens.
/// False, with `m` untouched, when `name` is not a piece of furniture.
bool BuildFurniture(const std::string& name, MeshData& m);

}  // namespace render
