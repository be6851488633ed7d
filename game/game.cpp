#include "game/game.h"

#include "engine/scene/reflect.h"
#include "game/menu/LoadingCode.h"
#include "game/menu/YaratikSecme.h"
#include "game/menu/anamenuses.h"
#include "game/menu/cointext.h"
#include "game/menu/menu.h"
#include "game/menu/soundset.h"

namespace game {
void RegisterComponents() {
    auto& reg = eng::Registry::Get();
    reg.Register<menu>("menu");
    reg.Register<LoadingCode>("LoadingCode");
    reg.Register<cointext>("cointext");
    reg.Register<YaratikSecme>("YaratikSecme");
    reg.Register<soundset>("soundset");
    reg.Register<anamenuses>("anamenuses");
}
}  // namespace game
