/*
 * Keeps a light object's active state equal to one flag: applied once at start, then flipped and
 * applied again when X is pressed.
 */
#include "game/player/FlashlightToggle.h"

#include "engine/input/input.h"
#include "engine/scene/reflect.h"

namespace game {
void FlashlightToggle::OnStart() { lightGO->SetActive(isOn); }

void FlashlightToggle::OnFrame() {
    if (eng::Input::GetKeyDown(eng::Key::X)) {
        isOn = !isOn;
        lightGO->SetActive(isOn);
    }
}

void FlashlightToggle::Reflect(eng::Reflector<FlashlightToggle>& r) {
    r.field("lightGO", &FlashlightToggle::lightGO).field("isOn", &FlashlightToggle::isOn);
}

}  // namespace game
