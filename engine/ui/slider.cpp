/*
 * Keeps a slider's value within its range and reports changes. Both setters and value() go through
 * Fit, so a raw value_ loaded out of range is still read as a fitted one.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/reflect.h"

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
    // std::clamp needs ordered bounds, so a reversed range such as 10 to 0 is sorted first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
    v = Fit(v);
    // Compared after fitting: with whole numbers, a drag from 3 to 3.2 fires nothing.
    if (v == value()) return;
    value_ = v;
    Notify(onValueChanged, v);
}

float Slider::normalizedValue() const {
    // A reversed range works too: 7.5 in 10 to 0 gives -2.5 / -10 = 0.25. Equal bounds would
    // divide by zero.
    return maxValue == minValue ? 0.0f : (value() - minValue) / (maxValue - minValue);
}

}  // namespace eng
