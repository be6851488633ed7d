#pragma once
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/binding.h"
#include "engine/ui/pointer_target.h"

namespace eng {

/// What sliders and scroll bars share: a value set by dragging along the element's rect.
/// A press on an interactable element starts a drag; the press and every move while it
/// lasts tell the element how far along its rect the pointer is, 0..1 (left to right, or
/// top to bottom for a vertical one).
class ValueDrag : public Component, public PointerTarget {
public:
    void AddListener(std::function<void(float)> listener) {
        listeners_.push_back(std::move(listener));
    }

    void PointerDown(glm::vec2 point) override;
    void PointerMove(glm::vec2 point) override;
    void PointerUp(glm::vec2, bool) override { dragging_ = false; }

protected:
    /// Fires value-changed with `v`: the scene's bindings, then the code's listeners (each
    /// from a copy, so a handler may add or remove some).
    void Notify(const std::vector<Binding>& bindings, float v) const;

private:
    virtual bool DragInteractable() const = 0;
    virtual bool DragVertical() const { return false; }
    /// The pointer is `t` (0..1) along the rect.
    virtual void DraggedTo(float t) = 0;
    void DragTo(glm::vec2 point);

    bool dragging_ = false;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace eng
