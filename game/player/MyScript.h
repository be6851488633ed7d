#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"
#include "engine/ui/joystick.h"
#include "engine/ui/look_field.h"

namespace game {

/// Glue on the player: every frame, copies the movement joystick's direction into the
/// controller's `RunAxis` and the look field's drag into its `LookAxis`.
class MyScript : public eng::Component {
public:
    eng::Ref<eng::Joystick> MoveJoystick;
    eng::Ref<eng::LookField> TouchField;

    void OnFrame();

    static void Reflect(eng::Reflector<MyScript>& r);
};

}  // namespace game
