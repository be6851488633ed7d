/*
 * Calls two load functions of kayitsounds at start, then copies its music value to the source
 * every frame, changed or not.
 */
#include "game/menu/anamenuses.h"

#include "engine/scene/reflect.h"
#include "game/progress/kayitsounds.h"

namespace game {

void anamenuses::Reflect(eng::Reflector<anamenuses>& r) {
    r.field("Arkaplansesi", &anamenuses::Arkaplansesi);
}

void anamenuses::OnStart() {
    kayitsounds::Yuklekalt();
    kayitsounds::Yuklekalt2();
}

void anamenuses::OnFrame() { Arkaplansesi->volume = kayitsounds::music; }

}  // namespace game
