#pragma once
#include <string>
#include <vector>

#include "render/png_file.h"

namespace render {

/// The HUD's and the menu's small pictures (the coin, the key, the broom, the battery at each
/// charge, a spare battery, a food can, a puzzle piece), drawn by code at load: shaded and outlined
/// so they read on a dark screen at 30–60 canvas units, transparent around the shape, and the same
/// pixels on every run. An image widget shows one by its name, like a picture file; an
/// image's colour tints it (white keeps its own colours).
struct IconImage {
    /// The names of every picture this makes: icon_coin, icon_key, icon_broom, icon_can,
    /// icon_puzzle, icon_battery (a spare cell), battery_full, battery_high, battery_low,
    /// battery_empty.
    static const std::vector<std::string>& Names();
    /// Picture `name` at its own size (battery pictures are upright, 2:3; the others
    /// square); an empty image when `name` is not one of Names().
    static RgbaImage Make(const std::string& name);
};

}  // namespace render
