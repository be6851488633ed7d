#pragma once
#include <functional>
#include <vector>

#include "engine/core/object.h"
#include "engine/input/input.h"
#include "engine/scene/binding.h"
#include "engine/scene/reflect_fwd.h"
#include "engine/ui/pointer_target.h"

namespace eng {

/// Fires its on-click bindings, in order, when a press on it is released over it.
class Button : public Component, public PointerTarget {
public:
    /// A button that is not interactable takes presses but does nothing.
    bool interactable = true;
    /// Scene bindings ("/Path:Type.handler"), called in order.
    std::vector<Binding> onClick;
    /// A keyboard key that clicks the button, for a desktop where the captured mouse
    /// cannot reach it: while the button is shown, enabled and interactable, the key going
    /// down clicks it as a completed press does, and it looks pressed while the key is held.
    /// Key::None (the default) for none; the scene names it as the input module does ("f").
    Key hotkey = Key::None;

    static void Reflect(Reflector<Button>& r);

    /// Adds a call made after the scene bindings on every click.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    /// What a completed click does (the runner's `click` and the pointer routing).
    void Click();

    void PointerDown(glm::vec2) override;
    void PointerUp(glm::vec2, bool over) override;
    bool pressed() const { return pressed_ || keyHeld_; }

    void OnFrame();

private:
    std::vector<std::function<void()>> listeners_;
    bool pressed_ = false;
    bool keyHeld_ = false;  // pressed by its hotkey
};

}  // namespace eng
