#pragma once
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/binding.h"
#include "engine/scene/reflect.h"
#include "engine/ui/pointer_target.h"

namespace eng {

/// A value in [minValue, maxValue] set by dragging along the slider's rect, left to right.
/// A changed value fires value-changed with the new value; the same value fires nothing.
class Slider : public Component, public PointerTarget {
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
    void AddListener(std::function<void(float)> listener) {
        listeners_.push_back(std::move(listener));
    }

    void PointerDown(glm::vec2 point) override;
    void PointerMove(glm::vec2 point) override;
    void PointerUp(glm::vec2, bool) override { dragging_ = false; }

private:
    float Fit(float v) const;
    void DragTo(glm::vec2 point);

    float value_ = 0.0f;
    bool dragging_ = false;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace eng
