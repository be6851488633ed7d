/*
 * Feeds a frame's keyboard and mouse input to the shown joystick and look field, remembering the
 * held joystick between frames so that it can be released later.
 */
#include "render/desktop_controls.h"

#include "engine/core/scene.h"
#include "engine/ui/look_field.h"

namespace render {
namespace {
// The shown, enabled one: a hidden controls panel (the player caught) takes no input.
template <class T>
T* Shown(eng::Scene& scene) {
    for (T* c : *scene.ComponentsOfType<T>())
        if (c->enabled && c->object().activeInHierarchy()) return c;
    return nullptr;
}
}  // namespace

void DesktopControls::Apply(eng::Scene* scene, glm::vec2 move, glm::vec2 look) {
    eng::Joystick* stick = scene ? Shown<eng::Joystick>(*scene) : nullptr;
    // Runs before the new hold, so a replaced stick is released first; a null scene gives a null
    // `stick` and releases too.
    if (eng::Joystick* old = held_.get(); old && (old != stick || move == glm::vec2(0.0f))) {
        old->Release();
        held_.Reset();
    }
    if (stick && move != glm::vec2(0.0f)) {
        stick->Hold(move);
        held_.Reset(stick);
    }
    if (look == glm::vec2(0.0f) || !scene) return;
    if (auto* field = Shown<eng::LookField>(*scene)) field->InjectDrag(look);
}

}  // namespace render
