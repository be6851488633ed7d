#pragma once
#include "engine/core/object.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {

/// Marks a group of on-screen controls (the joystick, the look field, the HUD's buttons): the
/// front end draws it only while touch is the input in use (`Input::touchInUse`), so a player
/// on keys, mouse or gamepad sees the level, not controls they do not need. The group works
/// all the same while not drawn: the keys and the gamepad drive it.
class TouchControls : public Component {
public:
    /// Whether `object` is drawn now: false when it or an ancestor carries this component and
    /// touch is not the input in use.
    static bool Drawn(const Object& object);

    static void Reflect(Reflector<TouchControls>& r);
};

}  // namespace eng
