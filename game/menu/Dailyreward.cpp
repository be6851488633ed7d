#include "game/menu/Dailyreward.h"

#include "engine/platform/prefs.h"

namespace game {

void Dailyreward::Yuklewhichgift() { whichgift = eng::Prefs::GetFloat("whichgift"); }
void Dailyreward::Kaydetwhichgift() { eng::Prefs::SetFloat("whichgift", whichgift); }

void Dailyreward::Reflect(eng::Reflector<Dailyreward>& r) {
    r.statics("whichgift", &whichgift)
        .handler("Yuklewhichgift", &Yuklewhichgift)
        .handler("Kaydetwhichgift", &Kaydetwhichgift);
}

}  // namespace game
