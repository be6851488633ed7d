/*
 * Publishes itself as the static instance on load, before gorevlerui reads its sentences and count
 * from OnStart.
 */
#include "game/interactables/gorevler.h"

#include "engine/scene/reflect.h"

namespace game {

void gorevler::OnLoad() { instance = this; }

void gorevler::Reflect(eng::Reflector<gorevler>& r) {
    r.field("puzzlesayi", &gorevler::puzzlesayi)
        .statics("instance", &gorevler::instance)
        .field("gorevler_string", &gorevler::gorevler_string);
}

}  // namespace game
