#pragma once

namespace eng {
class Scene;
}

namespace render {

/// When the desktop mouse is free and when it is captured for looking.
///
/// The rule: the mouse is free while a panel needs clicks, captured in play. A panel needs
/// clicks when the scene has no camera to look through, when no drag area (joystick, look
/// field) is shown (the menu, a level's end screens once the controls are hidden), when the
/// game is paused (time scale 0: the pause menu, the task list), or when a shown UI element
/// covering at least 90 % of the screen takes presses (an image that blocks raycasts: the menu
/// pages, the loading, finish and death screens). The HUD's controls cover less, so play captures.
class PointerCapture {
public:
    static bool PanelNeedsPointer(eng::Scene& scene);
};

}  // namespace render
