#pragma once
#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace eng {

/// An axis-aligned rectangle in canvas units: x, y of the top-left corner (y grows down).
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(glm::vec2 p) const {
        return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
    }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

/// The UI's coordinate space: a reference resolution of 1280×720 scaled to fit the screen.
/// A screen as wide as 16:9 or wider scales by height: the canvas is 720 units tall and as
/// wide as the aspect allows. A narrower one (a window dragged tall, a 4:3 display) scales by
/// width instead, so 1280 units always fit across and layouts are never cut off at the sides.
struct CanvasSpace {
    static constexpr float referenceWidth = 1280.0f;
    static constexpr float referenceHeight = 720.0f;
    /// Screen pixels per canvas unit.
    static float Scale();
    /// The whole canvas in canvas units.
    static Rect Full();
    static glm::vec2 ScreenToCanvas(glm::vec2 pixel);
    static glm::vec2 CanvasToScreen(glm::vec2 canvas);
};

/// Marks the root of a UI tree. Everything under it with a RectTransform is UI, drawn in tree
/// order over the 3D scene.
class Canvas : public Component {
public:
    int sortOrder = 0;  ///< canvases draw in ascending order
};

/// Where a UI element sits, relative to its parent's rect (the canvas at the top).
/// With anchorMin == anchorMax the element hangs from that point of the parent: its centre is
/// the point plus `offset` and it is `size` big. Otherwise it stretches over the anchor box
/// grown by `size` on each axis, centred on the box's centre plus `offset`.
class RectTransform : public Component {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};  ///< 0..1 of the parent rect, (0, 0) top left
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 offset{0.0f};          ///< canvas units
    glm::vec2 size{100.0f, 100.0f};  ///< canvas units

    /// This element's rect in canvas units, grown or shrunk by its own and its parents'
    /// transform scale (x and y), each about that element's centre.
    Rect CanvasRect() const;
    /// The rect as laid out, before any scale.
    Rect LayoutRect() const;
    /// The product of the x and y scales of this element and its parents (text size).
    glm::vec2 CanvasScale() const;
    bool ContainsCanvasPoint(glm::vec2 p) const { return CanvasRect().Contains(p); }
    /// A full-screen stretch (panels, backgrounds).
    void Stretch() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        size = {0, 0};
        offset = {0, 0};
    }
};

}  // namespace eng
