#pragma once
#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/binding.h"
#include "engine/scene/reflect.h"
#include "engine/ui/pointer_target.h"

namespace eng {

/// A scroll position in [0, 1]; dragging along its rect moves it (horizontal unless
/// `vertical`).
class Scrollbar : public Component, public PointerTarget {
public:
    bool vertical = false;
    float size = 0.2f;  ///< the handle's share of the bar, 0..1
    bool interactable = true;
    std::vector<Binding> onValueChanged;

    static void Reflect(Reflector<Scrollbar>& r);

    float value() const { return std::clamp(value_, 0.0f, 1.0f); }
    /// Clamps to [0, 1]; fires value-changed when the value changes.
    void SetValue(float v);
    void AddListener(std::function<void(float)> listener) {
        listeners_.push_back(std::move(listener));
    }

    void PointerDown(glm::vec2 point) override;
    void PointerMove(glm::vec2 point) override;
    void PointerUp(glm::vec2, bool) override { dragging_ = false; }

private:
    void DragTo(glm::vec2 point);

    float value_ = 0.0f;
    bool dragging_ = false;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace eng
