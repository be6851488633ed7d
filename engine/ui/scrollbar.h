#pragma once
#include <algorithm>
#include <vector>

#include "engine/scene/binding.h"
#include "engine/scene/reflect_fwd.h"
#include "engine/ui/value_drag.h"

namespace eng {

/// A scroll position in [0, 1]; dragging along its rect moves it (horizontal unless
/// `vertical`).
class Scrollbar : public ValueDrag {
public:
    bool vertical = false;
    float size = 0.2f;  ///< the handle's share of the bar, 0..1
    bool interactable = true;
    std::vector<Binding> onValueChanged;

    static void Reflect(Reflector<Scrollbar>& r);

    float value() const { return std::clamp(value_, 0.0f, 1.0f); }
    /// Clamps to [0, 1]; fires value-changed when the value changes.
    void SetValue(float v);

private:
    bool DragInteractable() const override { return interactable; }
    bool DragVertical() const override { return vertical; }
    void DraggedTo(float t) override { SetValue(t); }

    float value_ = 0.0f;
};

}  // namespace eng
