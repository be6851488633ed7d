#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace render {

/// The unit shapes a figure is built from: Limb is a capsule tapering towards its lower end
/// (a forearm, a shin), Torso a rounded trunk narrowing to the waist.
enum class Shape { Cube, Sphere, Cylinder, Cone, Limb, Torso };

/// Which limb a part belongs to, so a walking figure can swing it.
enum class Limb { None, LeftArm, RightArm, LeftLeg, RightLeg };

/// One shape of a figure, in figure units: the figure stands on y = 0 and is 1 tall, facing
/// +Z. A limb swings about `pivot` (its shoulder or hip) around the x axis.
struct FigurePart {
    Shape shape = Shape::Cube;
    glm::vec3 centre{0.0f};
    glm::vec3 scale{1.0f};
    float tiltDegrees = 0.0f;  ///< lean about x; positive leans the top forward
    glm::vec3 color{1.0f};
    bool emissive = false;
    Limb limb = Limb::None;
    glm::vec3 pivot{0.0f};
    /// The look's main material (suit, skin, hide, bone, robe): takes the visual's tint.
    bool body = false;
};

/// How a figure visual looks: the creature looks "0".."4", or a plain humanoid in the
/// visual's own colour for any other style. The looks differ in colour, proportions, head,
/// arms and eyes, so each reads at a glance even in the dark. A creature look takes the hue
/// of the visual's colour on its main material, as strongly as that colour is saturated, at
/// the material's own brightness: a grey colour (the default) leaves the look as it is made,
/// and faces, eyes and horns never change, so the looks stay apart whatever they are given.
struct FigureLook {
    std::vector<FigurePart> parts;
    float swingDegrees = 25.0f;  ///< how far limbs swing at a walk
    float neck = 0.8f;           ///< parts above this height (not limbs) are the head

    /// The look for `style`, tinted by `tint` (the plain humanoid is drawn in it). The
    /// reference holds until the next call.
    static const FigureLook& For(const std::string& style, const glm::vec3& tint);
    /// `color` with the hue of `tint`, as above.
    static glm::vec3 Tinted(const glm::vec3& color, const glm::vec3& tint);
    /// The creature look index for a style string, or -1 when it is not one of "0".."4".
    static int CreatureIndex(const std::string& style);
};

}  // namespace render
