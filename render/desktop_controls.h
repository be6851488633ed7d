#pragma once
#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/ui/joystick.h"

namespace eng {
class Scene;
}

namespace render {

/// The desktop's stand-ins for the on-screen controls: the movement keys hold the scene's
/// shown movement joystick, and the captured mouse drags its shown look field.
class DesktopControls {
public:
    /// Once a frame, before the frame runs: `move` from the keys (zero when none is held),
    /// `look` the captured mouse's movement (pixels, x right +, y up +). A joystick held by the
    /// keys is let go when they are released, when it is hidden or when the scene changes.
    void Apply(eng::Scene* scene, glm::vec2 move, glm::vec2 look);

private:
    eng::Ref<eng::Joystick> held_;
};

}  // namespace render
