/*
 * Loads the wallet at start; a marker of 0 or less counts as a first run, which zeroes the balance
 * and saves the marker as 5, so later starts keep the balance.
 */
#include "game/progress/coinSistem.h"

#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"

namespace game {

void coinSistem::OnStart() {
    Yuklecoin();
    Yukleilk();
    if (ilk <= 0) {
        ilk = 5;
        Kaydetilk();
        coin = 0;
        Kaydetcoin();
    }
}

void coinSistem::Reflect(eng::Reflector<coinSistem>& r) {
    r.saved<coinKaydi>("coin", "Yuklecoin", "Kaydetcoin", "The wallet: the coin balance.")
        .saved<ilkKaydi>("ilk", "Yukleilk", "Kaydetilk",
                         "First-run marker of the wallet: 5 once initialised.");
}

}  // namespace game
