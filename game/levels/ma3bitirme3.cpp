#include "game/levels/ma3bitirme3.h"

#include "engine/core/app.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/levels/LevelEnd.h"
#include "game/progress/coinSistem.h"

namespace game {
void ma3bitirme3::OnStart() {
    tiklama = false;
    loading->SetActive(false);
    coinSistem::Yuklecoin();
    kazandipara->text = "200";
    oldupara->text = "100";
}

void ma3bitirme3::BitirmeOyunTik() { StartSequence(BitirmeZaman()); }

void ma3bitirme3::OlmeTik() { StartSequence(OlmeTiklama()); }

bool ma3bitirme3::TakeLevelEnd() {
    // Raised before the award, and by the death too: a second tap or an ad's late start
    // during the wait would otherwise pay the level again.
    if (tiklama) return false;
    tiklama = true;
    return true;
}

eng::Sequence ma3bitirme3::BitirmeZaman() {
    return PayAndReturnToMenu(TakeLevelEnd(), finishAward, loading);
}

eng::Sequence ma3bitirme3::OlmeTiklama() {
    return PayAndReturnToMenu(TakeLevelEnd(), deathAward, loading);
}

void ma3bitirme3::Reflect(eng::Reflector<ma3bitirme3>& r) {
    r.state("tiklama", &ma3bitirme3::tiklama)
        .field("loading", &ma3bitirme3::loading)
        .field("kazandipara", &ma3bitirme3::kazandipara)
        .field("oldupara", &ma3bitirme3::oldupara)
        .handler("BitirmeOyunTik", &ma3bitirme3::BitirmeOyunTik)
        .handler("OlmeTik", &ma3bitirme3::OlmeTik);
}

}  // namespace game
