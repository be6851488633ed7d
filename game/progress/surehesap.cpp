/*
 * Runs two independent cooldowns down by frame time, saving each one's seconds and minutes while
 * it runs.
 */
#include "game/progress/surehesap.h"

#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"

namespace game {

void surehesap::OnStart() { Saves::LoadAll(); }

void surehesap::OnFrame() {
    // The last step may pass zero: 0.01 less a 0.016 s frame leaves -0.006, which is saved and
    // stops the countdown.
    if (saniye > 0) {
        saniye -= eng::Time::delta();
        Kaydetkalt();
        Kaydetkalt2();
    }
    if (saniye2 > 0) {
        saniye2 -= eng::Time::delta();
        Kaydetsaniye2();
        Kaydetdakika2();
    }
}

void surehesap::Reflect(eng::Reflector<surehesap>& r) { Saves::Reflect(r); }

}  // namespace game
