/*
 * Loads a button's fields and turns pointer releases and hotkey presses into clicks. PointerDown
 * arms the button and PointerUp fires it, while OnFrame fires it from the key; both routes end in
 * Click, which runs the scene bindings before the added listeners.
 */
#include "engine/ui/button.h"

#include "engine/scene/reflect.h"

namespace eng {

void Button::Reflect(Reflector<Button>& r) {
    r.field("interactable", &Button::interactable)
        .custom(
            "onClick", "array of bindings",
            [](Button& b, const json& j, FieldContext& ctx) {
                LoadBindings(b.onClick, j, ctx, false);
            },
            [](const Button& b) { return BindingsToJson(b.onClick); })
        .custom(
            "hotkey", "key name",
            [](Button& b, const json& j, FieldContext& ctx) {
                if (!j.is_string())
                    return ctx.Error("expected a key name, found " + detail::Describe(j));
                const std::string name = j.get<std::string>();
                // An empty name clears the hotkey; any other name that gives Key::None is an error
                // and leaves the old key set.
                const Key k = name.empty() ? Key::None : Input::KeyFromName(name);
                if (k == Key::None && !name.empty())
                    return ctx.Error("unknown key \"" + name + "\"");
                b.hotkey = k;
            },
            [](const Button& b) {
                return json(b.hotkey == Key::None ? "" : Input::KeyName(b.hotkey));
            })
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

void Button::OnFrame() {
    if (hotkey == Key::None) return;
    // Only a shown, enabled button gets frames, so a hidden one ignores its key.
    if (Input::GetKeyDown(hotkey) && interactable) {
        keyHeld_ = true;
        Click();
    }
    if (!Input::GetKey(hotkey) || !interactable) keyHeld_ = false;
}

// Remembers the state at the press, so a button made interactable mid-press does not click on
// release.
void Button::PointerDown(glm::vec2) { pressed_ = interactable; }

void Button::PointerUp(glm::vec2, bool over) {
    const bool was = pressed_;
    // Cleared before Click, because a handler may destroy the button and its members must not be
    // touched afterwards.
    pressed_ = false;
    if (was && over) Click();
}

}  // namespace eng
