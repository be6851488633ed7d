#include "engine/ui/rect.h"

#include <algorithm>

#include "engine/core/camera.h"

namespace eng {

float CanvasSpace::Scale() {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    if (w <= 0 || h <= 0) return 1.0f;
    return std::min(w / referenceWidth, h / referenceHeight);
}

Rect CanvasSpace::Full() {
    const float s = Scale();
    return {0, 0, static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

glm::vec2 CanvasSpace::ScreenToCanvas(glm::vec2 pixel) { return pixel / Scale(); }
glm::vec2 CanvasSpace::CanvasToScreen(glm::vec2 canvas) { return canvas * Scale(); }

Rect RectTransform::CanvasRect() const {
    Rect parent = CanvasSpace::Full();
    for (Object* p = object().parent(); p; p = p->parent()) {
        if (auto* rt = p->GetComponent<RectTransform>()) {
            parent = rt->CanvasRect();
            break;
        }
        if (p->GetComponent<Canvas>()) break;
    }
    const glm::vec2 lo{parent.x + anchorMin.x * parent.w, parent.y + anchorMin.y * parent.h};
    const glm::vec2 hi{parent.x + anchorMax.x * parent.w, parent.y + anchorMax.y * parent.h};
    const glm::vec2 extent = (hi - lo) + size;
    const glm::vec2 c = (lo + hi) * 0.5f + offset;
    return {c.x - extent.x * 0.5f, c.y - extent.y * 0.5f, extent.x, extent.y};
}

}  // namespace eng
