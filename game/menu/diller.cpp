#include "game/menu/diller.h"

#include "engine/platform/prefs.h"

namespace game {

void diller::YukleDil() { hangidil = eng::Prefs::GetInt("hangidil"); }
void diller::KaydetDil() { eng::Prefs::SetInt("hangidil", hangidil); }

void diller::Reflect(eng::Reflector<diller>& r) {
    r.statics("hangidil", &hangidil)
        .handler("YukleDil", &YukleDil)
        .handler("KaydetDil", &KaydetDil);
}

}  // namespace game
