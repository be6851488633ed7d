#pragma once

namespace eng {
class Scene;
}

namespace render {

class UiRenderer;

/// Draws a scene's UI canvases over the 3D view, in the UI's own draw order (canvases by sort
/// order, then tree order): images with their colour, picture and fill; texts and rich texts
/// (tags dropped, as the player reads them); buttons dimmed while pressed and greyed while
/// not interactable; sliders and scroll bars with their track and handle; a movement
/// joystick's ring and knob round (their images' colours, unless those have pictures).
/// A look field is an invisible area and draws nothing of its own.
class CanvasDrawer {
public:
    static void Draw(eng::Scene& scene, UiRenderer& ui);
};

}  // namespace render
