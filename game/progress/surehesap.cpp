/*
 * Loads both countdowns when the component starts, then lowers each running one by the frame time
 * and stores it in the same frame. The two are independent, and one at or below 0 is neither
 * changed nor written.
 */
#include "game/progress/surehesap.h"

#include "engine/core/time.h"
#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"

namespace game {

void surehesap::OnStart() {
    Yuklekalt();
    Yuklekalt2();
    Yuklesaniye2();
    Yukledakika2();
}

void surehesap::OnFrame() {
    if (saniye > 0) {
        // The last step may pass 0: 0.010 left less a 0.016 frame stores -0.006, and the test
        // above then stops it there.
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

void surehesap::Reflect(eng::Reflector<surehesap>& r) {
    r.saved<saniyeKaydi>("saniye", "Yuklekalt", "Kaydetkalt",
                         "Seconds left before the main-menu coin ad may be offered again.")
        .saved<dakikaKaydi>("dakika", "Yuklekalt2", "Kaydetkalt2",
                            "Minutes part of that cooldown; always 0.")
        .saved<saniye2Kaydi>("saniye2", "Yuklesaniye2", "Kaydetsaniye2",
                             "Seconds left before the second menu coin ad may be shown again.")
        .saved<dakika2Kaydi>("dakika2", "Yukledakika2", "Kaydetdakika2",
                             "Minutes part of that cooldown; always 0.");
}

}  // namespace game
