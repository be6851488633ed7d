#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/object.h"

namespace eng {

/// What the renderer draws for an object. Scene files set it with the "visual" stanza; the
/// headless game ignores it.
class Visual : public Component {
public:
    enum class Kind { Box, Plane, Figure, Billboard, Text, Light };

    Kind kind = Kind::Box;
    Color color{0.5f, 0.5f, 0.5f, 1.0f};
    /// Box: full extents in metres; plane: x and z extents; figure: height in y;
    /// billboard: width and height.
    glm::vec3 size{1.0f};
    /// Figure: which of the creature looks (0..4) or other figure style; billboard: picture.
    std::string style;
    /// Text visuals: the 3D text.
    std::string text;
    /// Lights: reach in metres and strength (0..n).
    float range = 8.0f;
    float intensity = 1.0f;
    /// Self-lit (lamps, glowing eyes): drawn at full colour whatever the lighting.
    bool emissive = false;
    /// Boxes and planes: the surface ("brick", "plaster", ... see `Materials()`), textured in
    /// world units so a long wall repeats its bricks instead of stretching them; "" is flat.
    std::string material;
    /// Boxes: a built model ("key", "vase", ... see `Models()`) or piece of furniture
    /// ("hospitalbed", "bookcase", ... see `Furniture()`; the scene file names it with
    /// "furniture") fitted into `size` in place of the box; "" draws the box.
    std::string model;
    /// Lights: how much a lamp's brightness wavers (0 steady .. 1 sputtering).
    float flicker = 0.0f;
    /// Lights: the static ("Class.field") holding the light's charge, and its full value;
    /// a low charge dims the light and makes it waver. "" for a light without a charge.
    std::string charge;
    float chargeFull = 1.0f;

    static const char* KindName(Kind k);
    /// Parses "box", "plane", "figure", "billboard", "text", "light"; false on anything else.
    static bool ParseKind(const std::string& name, Kind& out);
    /// The surface materials a visual may name.
    static const std::vector<std::string>& Materials();
    /// The built models a visual may name.
    static const std::vector<std::string>& Models();
    /// The built pieces of furniture a visual may name.
    static const std::vector<std::string>& Furniture();
};

/// A full-screen distortion of the view (noise, colour split, tearing), drawn over the scene
/// while its object is shown, wherever the object stands. The headless game ignores it.
class GlitchOverlay : public Component {
public:
    /// How strong the distortion is, 0 to 1.
    float strength = 1.0f;
};

/// Scene-wide settings for the renderer and the music, from the scene file's "settings".
struct SceneSettings {
    Color ambient{0.05f, 0.05f, 0.07f, 1.0f};
    Color fogColor{0.0f, 0.0f, 0.0f, 1.0f};
    float fogDensity = 0.08f;  ///< exponential fog per metre
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    std::string music;  ///< clip name; empty for none
    /// Navigation voxel size in metres; 0 keeps the engine's default. Levels with wide
    /// corridors build their navigation mesh faster with a coarser one.
    float navCellSize = 0.0f;
    /// The navigation mesh covers only the floor that the level's agents and bodies can walk to
    /// from where they start: not the tops of its walls, nor anywhere only a teleport leads.
    bool navFromAgents = false;
};

}  // namespace eng
