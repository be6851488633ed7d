#pragma once
#include "engine/core/object.h"

namespace eng {

/// What only the game knows about a figure, published for the renderer to draw: whether it is
/// a creature hunting the player (the screen's static thickens as it nears the eye) and, when
/// the game drives it, the pose it is in. A figure without one, or with `posed` unset, walks
/// while it moves and stands while it does not.
class FigurePose : public Component {
public:
    /// Hunts the player: its nearness thickens the screen static.
    bool hunter = false;
    /// The game sets the pose below; else the renderer goes by how the figure moves.
    bool posed = false;
    bool walking = false;
    bool running = false;
    /// Arms up, head back; wins over walking and running.
    bool screaming = false;

    /// The object's pose, added the first time it is asked for.
    static FigurePose& Of(Object& object) {
        if (auto* pose = object.GetComponent<FigurePose>()) return *pose;
        return object.AddComponent<FigurePose>();
    }
};

}  // namespace eng
