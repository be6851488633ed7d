/*
 * Registers the bar's fields and applies value changes, whether they come from a drag through
 * DraggedTo or from the registered SetValue handler.
 */
#include "engine/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/reflect.h"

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
    // std::clamp would let NaN through, and NaN never equals the current value.
    v = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    if (v == value()) return;
    // Stored before notifying, so a handler that reads value() sees the new one.
    value_ = v;
    Notify(onValueChanged, v);
}

}  // namespace eng
