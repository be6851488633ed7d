/*
 * Adds one to the shared key count that `locked` spends, then destroys the tapped object.
 */
#include "game/interactables/keytoplamah3.h"

#include "game/interactables/anahtarh3.h"

namespace game {

void keytoplamah3::OnTap() {
    anahtarh3::anahtar += 1;
    eng::Destroy(object());
}

}  // namespace game
