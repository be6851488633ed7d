#include "game/player/MyScript.h"

#include "engine/scene/reflect.h"
#include "game/levels/LevelEnd.h"
#include "game/player/FirstPersonController.h"

namespace game {

void MyScript::OnFrame() {
    auto* controller = object().GetComponent<FirstPersonController>();
    if (!controller) return;
    // A control hidden mid-drag (the creature's catch hides the panel) gets no frames of
    // its own: it is let go here, or its last drag would be copied on every frame.
    if (MoveJoystick) MoveJoystick->ReleaseIfHidden();
    if (TouchField) TouchField->ReleaseIfHidden();
    // The player stands still on the finish screen: the level has ended.
    const bool finished = LevelEnd::Claimed() == LevelEnd::Ending::Finish;
    controller->RunAxis = MoveJoystick && !finished ? MoveJoystick->Direction() : glm::vec2(0.0f);
    controller->LookAxis = TouchField && !finished ? TouchField->TouchDist : glm::vec2(0.0f);
}

void MyScript::Reflect(eng::Reflector<MyScript>& r) {
    r.field("MoveJoystick", &MyScript::MoveJoystick).field("TouchField", &MyScript::TouchField);
}

}  // namespace game
