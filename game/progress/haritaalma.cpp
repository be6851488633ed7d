/*
 * Tells whether a map is unlocked from four flags, which OnStart loads from the save into statics.
 */
#include "game/progress/haritaalma.h"

#include "engine/platform/prefs.h"
#include "engine/scene/reflect.h"

namespace game {

// Reads the statics and not the save, so a raised flag counts even before it is saved: with h2 at
// 5, map 2 is open. A number outside 1 to 4 gives false.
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
    return false;
}

void haritaalma::OnStart() {
    Yukleh1();
    Yukleh2();
    Yukleh3();
    Yukleh4();
}

void haritaalma::Reflect(eng::Reflector<haritaalma>& r) {
    r.saved<h1Kaydi>("h1", "Yukleh1", "Kaydeth1",
                     "Map 1 (level 2, \"magara\") unlocked when above 0.")
        .saved<h2Kaydi>("h2", "Yukleh2", "Kaydeth2",
                        "Map 2 (level 3, \"magara2\") unlocked when above 0.")
        .saved<h3Kaydi>("h3", "Yukleh3", "Kaydeth3",
                        "Map 3 (level 4, \"garden\") unlocked when above 0.")
        .saved<h4Kaydi>("h4", "Yukleh4", "Kaydeth4",
                        "Map 4 (level 5, \"newForest\") unlocked when above 0.");
}

}  // namespace game
