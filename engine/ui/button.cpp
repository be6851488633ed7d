#include "engine/ui/button.h"

namespace eng {

void Button::Reflect(Reflector<Button>& r) {
    r.field("interactable", &Button::interactable)
        .custom(
            "onClick", "array of bindings",
            [](Button& b, const json& j, FieldContext& ctx) {
                LoadBindings(b.onClick, j, ctx, false);
            },
            [](const Button& b) { return BindingsToJson(b.onClick); })
        .handler("Click", &Button::Click);
}

void Button::Click() {
    if (!interactable || !enabled || !object().activeInHierarchy()) return;
    // A handler may hide or destroy this button; the lists are copied first.
    const auto bindings = onClick;
    const auto listeners = listeners_;
    for (auto& b : bindings) b.Invoke();
    for (auto& l : listeners) l();
}

void Button::PointerDown(glm::vec2) { pressed_ = interactable; }

void Button::PointerUp(glm::vec2, bool over) {
    const bool was = pressed_;
    pressed_ = false;
    if (was && over) Click();
}

}  // namespace eng
