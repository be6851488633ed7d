#include "game/progress/oylama.h"

#include "engine/platform/prefs.h"

namespace game {

void oylama::Yuklerate() { rateprefs = eng::Prefs::GetFloat("rate"); }
void oylama::Kaydetrate() { eng::Prefs::SetFloat("rate", rateprefs); }

void oylama::OnStart() { Yuklerate(); }

void oylama::Reflect(eng::Reflector<oylama>& r) {
    r.statics("rateprefs", &rateprefs)
        .handler("Yuklerate", &Yuklerate)
        .handler("Kaydetrate", &Kaydetrate);
}

}  // namespace game
