#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect.h"

namespace eng {

void Scrollbar::Reflect(Reflector<Scrollbar>& r) {
    r.field("value", &Scrollbar::value_)
        .field("size", &Scrollbar::size)
        .field("vertical", &Scrollbar::vertical)
        .field("interactable", &Scrollbar::interactable)
        .custom(
            "onValueChanged", "array of bindings",
            [](Scrollbar& s, const json& j, FieldContext& ctx) {
                LoadBindings(s.onValueChanged, j, ctx, true);
            },
            [](const Scrollbar& s) { return BindingsToJson(s.onValueChanged); })
        .handler("SetValue", &Scrollbar::SetValue);
}

void Scrollbar::SetValue(float v) {
    v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    if (v == value()) return;
    value_ = v;
    const auto bindings = onValueChanged;
    const auto listeners = listeners_;
    for (auto& b : bindings) b.Invoke(v);
    for (auto& l : listeners) l(v);
}

void Scrollbar::DragTo(glm::vec2 point) {
    const auto* rt = object().GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->CanvasRect();
    const float t = vertical ? (r.h > 0 ? (point.y - r.y) / r.h : 0.0f)
                             : (r.w > 0 ? (point.x - r.x) / r.w : 0.0f);
    SetValue(t);
}

void Scrollbar::PointerDown(glm::vec2 point) {
    dragging_ = interactable;
    if (dragging_) DragTo(point);
}

void Scrollbar::PointerMove(glm::vec2 point) {
    if (dragging_ && interactable) DragTo(point);
}

}  // namespace eng
