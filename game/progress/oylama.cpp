/*
 * Loads the answer to the rating prompt into a static at start and registers its save key and
 * handlers.
 */
#include "game/progress/oylama.h"

#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"

namespace game {

void oylama::OnStart() { Yuklerate(); }

void oylama::Reflect(eng::Reflector<oylama>& r) {
    r.saved<rateprefsKaydi>(
        "rateprefs", "Yuklerate", "Kaydetrate",
        "Rating prompt answered: 10 once answered; 5 or less shows the prompt.");
}

}  // namespace game
