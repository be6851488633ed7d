#pragma once
#include <vector>

#include "engine/scene/binding.h"
#include "engine/scene/reflect_fwd.h"
#include "engine/ui/value_drag.h"

namespace eng {

/// A value in [minValue, maxValue] set by dragging along the slider's rect, left to right.
/// A changed value fires value-changed with the new value; the same value fires nothing.
class Slider : public ValueDrag {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    /// Scene bindings called with the new value (handlers taking a float or nothing).
    std::vector<Binding> onValueChanged;

    static void Reflect(Reflector<Slider>& r);

    float value() const { return Fit(value_); }
    /// Clamps (and rounds, for whole numbers); fires value-changed when the value changes.
    void SetValue(float v);
    /// Sets the value without firing (restoring saved settings).
    void SetValueWithoutNotify(float v) { value_ = Fit(v); }
    /// 0..1 along the range.
    float normalizedValue() const;

private:
    float Fit(float v) const;
    bool DragInteractable() const override { return interactable; }
    void DraggedTo(float t) override { SetValue(minValue + t * (maxValue - minValue)); }

    float value_ = 0.0f;
};

}  // namespace eng
