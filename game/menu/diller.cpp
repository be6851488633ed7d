#include "game/menu/diller.h"

#include "engine/platform/prefs.h"

namespace game {

void diller::Reflect(eng::Reflector<diller>& r) {
    r.saved<hangidilKaydi>("hangidil", "YukleDil", "KaydetDil",
                           "Interface language: 0 English, 1 Turkish, 2 Russian, 3 Hindi, 4 "
                           "Arabic, 5 Spanish, 6 Portuguese.");
}

}  // namespace game
