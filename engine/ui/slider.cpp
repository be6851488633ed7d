#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect.h"

namespace eng {

void Slider::Reflect(Reflector<Slider>& r) {
    r.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("value", &Slider::value_)
        .field("interactable", &Slider::interactable)
        .custom(
            "onValueChanged", "array of bindings",
            [](Slider& s, const json& j, FieldContext& ctx) {
                LoadBindings(s.onValueChanged, j, ctx, true);
            },
            [](const Slider& s) { return BindingsToJson(s.onValueChanged); })
        .handler("SetValue", &Slider::SetValue);
}

float Slider::Fit(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Fit(v);
    if (v == value()) return;
    value_ = v;
    const auto bindings = onValueChanged;
    const auto listeners = listeners_;
    for (auto& b : bindings) b.Invoke(v);
    for (auto& l : listeners) l(v);
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0.0f : (value() - minValue) / (maxValue - minValue);
}

void Slider::DragTo(glm::vec2 point) {
    const auto* rt = object().GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->CanvasRect();
    const float t = r.w > 0 ? std::clamp((point.x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
    SetValue(minValue + t * (maxValue - minValue));
}

void Slider::PointerDown(glm::vec2 point) {
    dragging_ = interactable;
    if (dragging_) DragTo(point);
}

void Slider::PointerMove(glm::vec2 point) {
    if (dragging_ && interactable) DragTo(point);
}

}  // namespace eng
