/*
 * Turns a press or move into a fraction along the element's rect and hands it to the subclass
 * through DraggedTo. Subclasses call Notify once they have stored the new value.
 */
#include "engine/ui/value_drag.h"

#include <algorithm>

#include "engine/ui/rect.h"

namespace eng {

void ValueDrag::Notify(const std::vector<Binding>& bindings, float v) const {
    const auto bindingsNow = bindings;
    const auto listeners = listeners_;
    for (auto& b : bindingsNow) b.Invoke(v);
    for (auto& l : listeners) l(v);
}

void ValueDrag::DragTo(glm::vec2 point) {
    const auto* rt = object().GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->CanvasRect();
    // On a rect starting at 200 and 400 wide, a pointer at 300 gives 0.25. An empty rect gives 0
    // and avoids the division.
    const float t = DragVertical() ? (r.h > 0 ? (point.y - r.y) / r.h : 0.0f)
                                   : (r.w > 0 ? (point.x - r.x) / r.w : 0.0f);
    DraggedTo(std::clamp(t, 0.0f, 1.0f));
}

void ValueDrag::PointerDown(glm::vec2 point) {
    dragging_ = DragInteractable();
    if (dragging_) DragTo(point);
}

void ValueDrag::PointerMove(glm::vec2 point) {
    // Checked again on each move: switching the element off pauses the drag, and switching it back
    // on before the release resumes it.
    if (dragging_ && DragInteractable()) DragTo(point);
}

}  // namespace eng
