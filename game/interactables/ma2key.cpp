/*
 * Rewrites the key label from the static counter every frame, so a count of 3 reads "3 / 5"
 * without whoever changes the counter having to notify the label.
 */
#include "game/interactables/ma2key.h"

#include <string>

#include "engine/scene/reflect.h"
#include "engine/ui/text.h"

namespace game {
void ma2key::OnFrame() { anahtartext->text = std::to_string(anahtarsayilari) + " / 5"; }

void ma2key::Reflect(eng::Reflector<ma2key>& r) {
    r.statics("anahtarsayilari", &ma2key::anahtarsayilari)
        .field("anahtartext", &ma2key::anahtartext);
}

}  // namespace game
