#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect.h"
#include "game/player/Joystick.h"
#include "game/player/LookField.h"

namespace game {

/// Glue on the player: every frame, copies the movement joystick's direction into the
/// controller's `RunAxis` and the look field's drag into its `LookAxis`.
class MyScript : public eng::Component {
public:
    eng::Ref<Joystick> MoveJoystick;
    eng::Ref<LookField> TouchField;

    void OnFrame();

    static void Reflect(eng::Reflector<MyScript>& r);
};

}  // namespace game
