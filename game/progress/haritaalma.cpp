/*
 * Answers whether a map is unlocked from the static flags, which `OnStart` fills from the save.
 */
#include "game/progress/haritaalma.h"

#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"

namespace game {

bool haritaalma::acik(int harita) {
    switch (harita) {
        case 1:
            return h1 > 0;
        case 2:
            return h2 > 0;
        case 3:
            return h3 > 0;
        case 4:
            return h4 > 0;
    }
    // Numbers outside 1 to 4 count as locked.
    return false;
}

void haritaalma::OnStart() { Saves::LoadAll(); }

void haritaalma::Reflect(eng::Reflector<haritaalma>& r) { Saves::Reflect(r); }

}  // namespace game
