#include "game/game.h"

#include "engine/scene/reflect.h"
#include "game/menu/Dailyreward.h"
#include "game/menu/LoadingCode.h"
#include "game/menu/YaratikSecme.h"
#include "game/menu/anamenuses.h"
#include "game/menu/cointext.h"
#include "game/menu/diller.h"
#include "game/menu/extrarewards.h"
#include "game/menu/menu.h"
#include "game/menu/soundset.h"
#include "game/progress/coinSistem.h"
#include "game/progress/haritaalma.h"
#include "game/progress/kalte.h"
#include "game/progress/kayitsounds.h"
#include "game/progress/oylama.h"
#include "game/progress/slendermankayt.h"
#include "game/progress/surehesap.h"
#include "engine/nav/nav_agent.h"
#include "game/player/FirstPersonController.h"
#include "game/player/Joystick.h"
#include "game/player/LookField.h"
#include "game/player/MyScript.h"

namespace game {
void RegisterComponents() {
    auto& r = eng::Registry::Get();
    // Save holders
    r.Register<coinSistem>("coinSistem");
    r.Register<haritaalma>("haritaalma");
    r.Register<slendermankayt>("slendermankayt");
    r.Register<kalte>("kalte");
    r.Register<kayitsounds>("kayitsounds");
    r.Register<oylama>("oylama");
    r.Register<surehesap>("surehesap");
    // Menu
    r.Register<menu>("menu");
    r.Register<LoadingCode>("LoadingCode");
    r.Register<cointext>("cointext");
    r.Register<YaratikSecme>("YaratikSecme");
    r.Register<soundset>("soundset");
    r.Register<anamenuses>("anamenuses");
    r.Register<diller>("diller");
    r.Register<Dailyreward>("Dailyreward");
    r.Register<extrarewards>("extrarewards");
    // Engine components a scene names in its "components" list.
    r.Register<eng::NavAgent>("NavAgent");
    // Player.
    r.Register<FirstPersonController>("FirstPersonController");
    r.Register<Joystick>("Joystick");
    r.Register<LookField>("LookField");
    r.Register<MyScript>("MyScript");
}
}  // namespace game
