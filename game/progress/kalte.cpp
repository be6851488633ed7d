/*
 * Turns the quality choice into an engine level each frame and saves the choice again.
 */
#include "game/progress/kalte.h"

#include "engine/platform/prefs.h"
#include "engine/platform/quality.h"
#include "engine/scene/reflect.h"

namespace game {

int kalte::seviye(int32_t secim) {
    switch (secim) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 3:
            return 2;
        case 4:
            return 3;
        case 5:
            return 0;
    }
    // A choice of 0 ends here; `OnFrame` skips negative levels.
    return -1;
}

void kalte::OnStart() { Yuklekalt(); }

void kalte::OnFrame() {
    // Calls `Set` only when the level differs, not every frame.
    if (const int level = seviye(kalt); level >= 0 && level != eng::Quality::Level())
        eng::Quality::Set(level);
    Kaydetkalt();
}

void kalte::Reflect(eng::Reflector<kalte>& r) { kaltKey::Reflect(r); }

}  // namespace game
