/*
 * Loads the wallet's saved balance and, while `ilk` is still 0 or less, saves the starting state.
 */
#include "game/progress/coinSistem.h"

#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"

namespace game {

void coinSistem::OnStart() {
    Saves::LoadAll();
    if (ilk <= 0) {
        ilk = 5;
        Kaydetilk();
        coin = 0;
        Kaydetcoin();
    }
}

void coinSistem::Reflect(eng::Reflector<coinSistem>& r) { Saves::Reflect(r); }

}  // namespace game
