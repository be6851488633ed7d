/*
 * Polls two keys each frame and, through a binding that OnStart adds to the slider, sets the
 * lights from the slider's value.
 */
#include "game/menu/UIElementController.h"

#include "engine/input/input.h"
#include "engine/platform/quit.h"
#include "engine/scene/reflect.h"

namespace game {

void UIElementController::Reflect(eng::Reflector<UIElementController>& r) {
    r.field("hints", &UIElementController::hints)
        .field("slider", &UIElementController::slider)
        .field("lights", &UIElementController::lights)
        .field("lightCurrentValue", &UIElementController::lightCurrentValue)
        .state("toggle", &UIElementController::toggle)
        .handler("ValueChangeCheck", &UIElementController::ValueChangeCheck);
}

void UIElementController::OnStart() {
    // Each pass overwrites the one before, so the slider ends on the last light's intensity.
    for (auto& light : lights) slider->SetValue(light->intensity);
    // Listens from here on, as the scene's own bindings do.
    const eng::ClassInfo* info = eng::Registry::Get().Of(*this);
    eng::Binding listener;
    listener.text = object().path() + ":" + typeName() + ".ValueChangeCheck";
    listener.target = &object();
    listener.typeName = typeName();
    // Looked up by the name registered in Reflect, so the two strings must stay equal; without a
    // match no listener is added.
    listener.handler = info ? info->FindHandler("ValueChangeCheck") : nullptr;
    if (listener.handler) slider->onValueChanged.push_back(std::move(listener));
}

void UIElementController::ValueChangeCheck(float value) {
    // Replaces any differences between the lights: a base of 1 and a slider value of 0.5 set each
    // of them to 1.5.
    for (auto& light : lights) light->intensity = lightCurrentValue + value;
}

void UIElementController::OnFrame() {
    if (eng::Input::GetKeyDown(eng::Key::H)) {
        toggle = !toggle;
        hints->SetActive(toggle);
    }
    if (eng::Input::GetKeyDown(eng::Key::Escape)) eng::Quit::Request();
}

}  // namespace game
