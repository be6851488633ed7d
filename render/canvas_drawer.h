#pragma once
#include <functional>
#include <glm/glm.hpp>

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
    /// The share of its button's width a label may take: a word filling it edge to edge reads
    /// as spilling out.
    static constexpr float kLabelWidth = 0.9f;
    /// The pixel size a button's label is drawn at: its own, or smaller, down to half, until
    /// the text on one line is at most `boxW` wide and, wrapped to its box, at most `boxH`
    /// tall; `measure` gives those two (x: the line's width, y: the wrapped height) in pixels
    /// at a pixel size. Other texts keep their size.
    static int FitLabel(int pixelSize, int boxW, int boxH,
                        const std::function<glm::ivec2(int pixelSize)>& measure);
};

}  // namespace render
