/*
 * Tracks whether the player is near and, on a tap within reach, reports the item to keys::instance
 * and destroys its object. The key and broom flags choose the report; with neither set, a tap does
 * nothing.
 */
#include "game/interactables/ToplamaNew.h"

#include <glm/geometric.hpp>

#include "engine/scene/reflect.h"
#include "game/levels/keys.h"

namespace game {
void ToplamaNew::OnFrame() {
    can_Collectable = glm::distance(transform().position(), karakter->position()) < mesafe;
}

void ToplamaNew::OnTap() {
    // Relies on the distance check of the latest OnFrame.
    if (!can_Collectable) return;
    if (key) {
        keys::instance->CollectKey();
        eng::Destroy(object());
    }
    if (broom) {
        keys::instance->CollectBroom();
        eng::Destroy(object());
    }
}

void ToplamaNew::Reflect(eng::Reflector<ToplamaNew>& r) {
    r.state("can_Collectable", &ToplamaNew::can_Collectable)
        .field("karakter", &ToplamaNew::karakter)
        .field("mesafe", &ToplamaNew::mesafe)
        .field("broom", &ToplamaNew::broom)
        .field("key", &ToplamaNew::key);
}

}  // namespace game
