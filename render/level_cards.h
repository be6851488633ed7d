#pragma once
#include <filesystem>
#include <string>

#include "render/png_file.h"

namespace render {

class SceneRenderer;

/// Pictures of the levels for the menu's cards. Picture "level_<scene>" is a view into that
/// level by flashlight, from the scene's top-level `CardView` object (its position and
/// rotation) or, without one, from where the level's camera starts. It is rendered once, off
/// to the side of a frame, and kept as a PNG in the data directory's cards/ folder under a
/// hash of the scene file, so an unchanged level is only read back and an edited one is drawn
/// again. Rendering needs the window's GL context; the headless game never asks for it.
class LevelCards {
public:
    /// The side of a card picture in pixels.
    static constexpr int kSize = 320;

    /// The scene a card picture shows ("level_magara" gives "magara"); "" for any other
    /// picture name.
    static std::string SceneOf(const std::string& pictureName);
    /// Where the card of `scene`, as its file reads now, is kept; empty when the scene file
    /// cannot be read or no data directory is in use.
    static std::filesystem::path CachePath(const std::string& scene);
    /// The kept card of `scene`; false when there is none for the scene file as it is now.
    static bool ReadCached(const std::string& scene, RgbaImage& out);
    /// Loads `scene` apart from the running game (none of its components runs), draws it
    /// with `renderer` into the lower left `side` × `side` pixels of the back buffer, reads
    /// that back and keeps it on disk. Empty when the scene does not load or has no camera.
    static RgbaImage Render(const std::string& scene, SceneRenderer& renderer, int side = kSize);
};

}  // namespace render
