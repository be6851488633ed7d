#include "game/player/MyScript.h"

#include "game/player/FirstPersonController.h"

namespace game {

void MyScript::OnFrame() {
    auto* controller = object().GetComponent<FirstPersonController>();
    if (!controller) return;
    // A control hidden mid-drag (the creature's catch hides the panel) gets no frames of
    // its own: it is let go here, or its last drag would be copied on every frame.
    if (MoveJoystick) MoveJoystick->ReleaseIfHidden();
    if (TouchField) TouchField->ReleaseIfHidden();
    controller->RunAxis = MoveJoystick ? MoveJoystick->Direction() : glm::vec2(0.0f);
    controller->LookAxis = TouchField ? TouchField->TouchDist : glm::vec2(0.0f);
}

void MyScript::Reflect(eng::Reflector<MyScript>& r) {
    r.field("MoveJoystick", &MyScript::MoveJoystick).field("TouchField", &MyScript::TouchField);
}

}  // namespace game
