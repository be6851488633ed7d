/*
 * Works out where an element lands on the canvas in two passes. LayoutRect recurses to the topmost
 * RectTransform, whose parent is the whole canvas, and places each rect from its parent's unscaled
 * one. CanvasRect then climbs the same chain to apply the transform scales. Nothing is cached, so
 * a changed anchor, size or scale shows in the next call.
 */
#include "engine/ui/rect.h"

#include <algorithm>

#include "engine/core/camera.h"

namespace eng {

float CanvasSpace::Scale() {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // A screen without a size gives 1, so Full and ScreenToCanvas never divide by zero here.
    if (w <= 0 || h <= 0) return 1.0f;
    // 1024×768 gives min(0.8, 1.07) = 0.8, which makes the canvas 1280×960.
    return std::min(w / referenceWidth, h / referenceHeight);
}

Rect CanvasSpace::Full() {
    const float s = Scale();
    return {0, 0, static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

glm::vec2 CanvasSpace::ScreenToCanvas(glm::vec2 pixel) { return pixel / Scale(); }
glm::vec2 CanvasSpace::CanvasToScreen(glm::vec2 canvas) { return canvas * Scale(); }

namespace {
const RectTransform* ParentRect(const Object& o) {
    for (Object* p = o.parent(); p; p = p->parent()) {
        // Tested before the Canvas check, so a RectTransform on the canvas object itself still
        // counts as a parent.
        if (auto* rt = p->GetComponent<RectTransform>()) return rt;
        if (p->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

glm::vec2 ScaleOf(const RectTransform& rt) {
    // A mirrored (negative) scale counts by its magnitude, which keeps widths and heights from
    // flipping sign.
    return glm::abs(glm::vec2(rt.object().transform.localScale));
}
}  // namespace

Rect RectTransform::LayoutRect() const {
    const RectTransform* p = ParentRect(object());
    const Rect parent = p ? p->LayoutRect() : CanvasSpace::Full();
    const glm::vec2 lo{parent.x + anchorMin.x * parent.w, parent.y + anchorMin.y * parent.h};
    const glm::vec2 hi{parent.x + anchorMax.x * parent.w, parent.y + anchorMax.y * parent.h};
    // Equal anchors leave just `size`. Anchors 0 to 1 in a 1280-wide parent with size.x = -40 give
    // 1240.
    const glm::vec2 extent = (hi - lo) + size;
    const glm::vec2 c = (lo + hi) * 0.5f + offset;
    return {c.x - extent.x * 0.5f, c.y - extent.y * 0.5f, extent.x, extent.y};
}

Rect RectTransform::CanvasRect() const {
    Rect r = LayoutRect();
    // Each scale, this element's and its parents', grows the rect about that element's centre.
    for (const RectTransform* t = this; t; t = ParentRect(t->object())) {
        const glm::vec2 s = ScaleOf(*t);
        if (s == glm::vec2(1.0f)) continue;
        // An ancestor's unscaled centre is right here, since the scales above it are applied to
        // `r` in later rounds.
        const Rect about = t == this ? r : t->LayoutRect();
        const glm::vec2 c{about.x + about.w * 0.5f, about.y + about.h * 0.5f};
        r = {c.x + (r.x - c.x) * s.x, c.y + (r.y - c.y) * s.y, r.w * s.x, r.h * s.y};
    }
    return r;
}

glm::vec2 RectTransform::CanvasScale() const {
    glm::vec2 s(1.0f);
    for (const RectTransform* t = this; t; t = ParentRect(t->object())) s *= ScaleOf(*t);
    return s;
}

}  // namespace eng
