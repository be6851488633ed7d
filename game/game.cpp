#include "game/game.h"

#include "engine/nav/nav_agent.h"
#include "engine/scene/reflect.h"
#include "game/player/FirstPersonController.h"
#include "game/player/Joystick.h"
#include "game/player/LookField.h"
#include "game/player/MyScript.h"

namespace game {
void RegisterComponents() {
    auto& r = eng::Registry::Get();
    // Engine components a scene names in its "components" list.
    r.Register<eng::NavAgent>("NavAgent");
    // Player.
    r.Register<FirstPersonController>("FirstPersonController");
    r.Register<Joystick>("Joystick");
    r.Register<LookField>("LookField");
    r.Register<MyScript>("MyScript");
}
}  // namespace game
