#pragma once
#include <glm/glm.hpp>

namespace eng {

/// A UI element that reacts to pointers (button, slider, scroll bar, joystick, look field).
/// The routing gives a press to the topmost raycast-blocking element and then to the
/// nearest pointer target at or above it; that target keeps the pointer until release.
class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    /// Points are in canvas units.
    virtual void PointerDown(glm::vec2 point) = 0;
    virtual void PointerMove(glm::vec2) {}
    /// `over`: the release landed on this same element.
    virtual void PointerUp(glm::vec2 point, bool over) = 0;
    /// Whether a press on this element keeps it from tapping the world behind (drag areas
    /// such as the joystick do not).
    virtual bool blocksTaps() const { return true; }
};

}  // namespace eng
