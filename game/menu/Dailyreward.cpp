#include "game/menu/Dailyreward.h"

#include "engine/platform/prefs.h"

namespace game {

void Dailyreward::Reflect(eng::Reflector<Dailyreward>& r) {
    r.savedKey("LastClaimTime", eng::PrefType::String, "Dailyreward.lastTime",
               "Time of the last daily-reward claim in the culture's general date-and-time form; "
               "\"\" means never claimed.")
        .saved<whichgiftKaydi>("whichgift", "Yuklewhichgift", "Kaydetwhichgift",
                               "Index of the next daily gift, 0-7.");
}

}  // namespace game
