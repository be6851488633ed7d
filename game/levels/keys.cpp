/*
 * Turns trigger contacts and pick-up calls into counts, redraws the counters each frame and starts
 * the level-end sequences. The counts are static, so they outlive the component and OnStart has to
 * reset them. Both endings go through TakeLevelEnd, which lets one through and refuses the next
 * until the timer run down by OnFrame clears the guard.
 */
#include "game/levels/keys.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/levels/LevelEnd.h"
#include "game/progress/coinSistem.h"

namespace game {
void keys::OnLoad() { instance = this; }

void keys::OnStart() {
    anahtarsayisi = 0;
    broomsayisi = 0;
    toplamanahtar = 7;
    sure = 10.0f;
    tiklama = false;
    coinSistem::Yuklecoin();
    if (cikma) cikma->SetActive(false);
    if (cikma2) cikma2->SetActive(false);
    if (loadingekran) loadingekran->SetActive(false);
    // Typed by hand to match finishAward and deathAward; changing an award means changing its text
    // as well.
    if (kazandipara) kazandipara->text = "200";
    if (oldupara) oldupara->text = "100";
}

void keys::OnFrame() {
    if (anahtarlar)
        anahtarlar->text = std::to_string(anahtarsayisi) + "/" + std::to_string(toplamanahtar);
    if (brooms) brooms->text = std::to_string(broomsayisi) + "/1";
    // Stops just below zero: 0.01 less a 0.016 s frame gives -0.006, after which nothing more is
    // subtracted and the test below holds every frame.
    if (sure >= 0) sure -= eng::Time::delta();
    if (sure <= 0) tiklama = false;
}

void keys::OnTriggerEnter(eng::Collider& other) {
    eng::Object& key = other.object();
    if (key.tag == "anahtaranim") {
        CollectKey();
        eng::Destroy(key);
        cikma->SetActive(true);
    } else if (key.tag == "anahtarlook") {
        CollectKey();
        eng::Destroy(key);
        cikma2->SetActive(true);
    } else if (key.tag == "anahtar") {
        CollectKey();
        eng::Destroy(key);
    }
}

// Leaves the picked-up object alone; a caller that wants it gone destroys it itself, as
// OnTriggerEnter does.
void keys::CollectKey() {
    anahtarses->PlayOneShot(anahtar);
    anahtarsayisi += 1;
}

void keys::CollectBroom() { broomsayisi += 1; }

void keys::BitirmeOyunTik() { StartSequence(BitirmeZamans()); }

void keys::Olmetik() { StartSequence(BitirmeZamans2()); }

bool keys::TakeLevelEnd() {
    // Raised before the award, not after the wait: a second tap during the wait would
    // otherwise pay the level end again.
    if (tiklama) return false;
    tiklama = true;
    // Restarted together with the guard: a timer already below zero would have OnFrame clear
    // tiklama on its next run.
    sure = 10.0f;
    return true;
}

// TakeLevelEnd runs as an argument, so the guard is raised as soon as this is called; a refused
// call still returns a sequence, one that was passed false.
eng::Sequence keys::BitirmeZamans() {
    return PayAndReturnToMenu(TakeLevelEnd(), finishAward, loadingekran);
}

eng::Sequence keys::BitirmeZamans2() {
    return PayAndReturnToMenu(TakeLevelEnd(), deathAward, loadingekran);
}

void keys::Reflect(eng::Reflector<keys>& r) {
    r.field("loadingekran", &keys::loadingekran)
        .statics("anahtarsayisi", &keys::anahtarsayisi)
        .statics("broomsayisi", &keys::broomsayisi)
        .statics("toplamanahtar", &keys::toplamanahtar)
        .field("anahtarlar", &keys::anahtarlar)
        .field("brooms", &keys::brooms)
        .optional()
        .field("cikma", &keys::cikma)
        .field("cikma2", &keys::cikma2)
        .field("anahtarses", &keys::anahtarses)
        .field("anahtar", &keys::anahtar)
        .state("tiklama", &keys::tiklama)
        .state("sure", &keys::sure)
        .statics("instance", &keys::instance)
        .field("kazandipara", &keys::kazandipara)
        .field("oldupara", &keys::oldupara)
        .handler("CollectKey", &keys::CollectKey)
        .handler("CollectBroom", &keys::CollectBroom)
        .handler("BitirmeOyunTik", &keys::BitirmeOyunTik)
        .handler("Olmetik", &keys::Olmetik);
}

}  // namespace game
