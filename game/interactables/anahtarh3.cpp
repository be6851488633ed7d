/*
 * Zeroes the static key count at start and redraws it each frame, so code that changes the count
 * need not touch the text.
 */
#include "game/interactables/anahtarh3.h"

#include <string>

#include "engine/scene/reflect.h"
#include "engine/ui/text.h"

namespace game {

void anahtarh3::OnStart() {
    anahtar = 0;
    sayitext->text = std::to_string(anahtar);
}

void anahtarh3::OnFrame() { sayitext->text = std::to_string(anahtar); }

void anahtarh3::Reflect(eng::Reflector<anahtarh3>& r) {
    r.field("sayitext", &anahtarh3::sayitext).statics("anahtar", &anahtarh3::anahtar);
}

}  // namespace game
