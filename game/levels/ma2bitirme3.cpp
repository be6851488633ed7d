/*
 * Handles taps on the door and starts the payment for either ending. OnTap claims the finish
 * through LevelEnd and opens the finish screen, or arms the hint timer that OnFrame counts down.
 * The screens' buttons then start a sequence, where TakeLevelEnd refuses repeats until OnFrame's
 * other timer releases the guard. LevelEnd settles which ending took place, while tiklama only
 * limits how often it pays.
 */
#include "game/levels/ma2bitirme3.h"

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/time.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/interactables/ma2key.h"
#include "game/levels/LevelEnd.h"
#include "game/levels/exitdoor.h"
#include "game/progress/coinSistem.h"
#include "game/progress/oylama.h"

namespace game {
void ma2bitirme3::OnStart() {
    loading->SetActive(false);
    // Static in ma2key, so a count from an earlier run would otherwise carry over into this one.
    ma2key::anahtarsayilari = 0;
    surenew = 10.0f;
    tiklama = false;
    coinSistem::Yuklecoin();
    saniye = 0;
    bitirmeui->SetActive(false);
    find->SetActive(false);
    kapises = object().GetComponent<eng::AudioSource>();
    rateui->SetActive(false);
    oylama::Yuklerate();
    kazandipara->text = "200";
    oldupara->text = "100";
}

void ma2bitirme3::OnFrame() {
    const float dt = eng::Time::delta();
    if (surenew >= 0) surenew -= dt;
    if (surenew <= 0) tiklama = false;
    // Armed at 10, the hint stays up for about 3 s.
    if (saniye >= 7.0f) {
        saniye -= dt;
        find->SetActive(true);
    }
    // Not an else: on the frame that crosses 7 both blocks run, so with a 0.02 s frame 7.01 drops
    // to 6.99 and the hint is hidden in that same frame.
    if (saniye < 7.0f) {
        saniye -= dt;
        find->SetActive(false);
    }
}

void ma2bitirme3::OnTap() {
    // Tested before the key count, so a tap after a death does not bring up the hint either.
    if (LevelEnd::Claimed() == LevelEnd::Ending::Death) return;
    const int32_t n = ma2key::anahtarsayilari;
    if (n == 5) {
        // The claim comes before the screen opens; if it is refused, nothing is played or shown.
        if (!LevelEnd::Claim(LevelEnd::Ending::Finish, object())) return;
        ExitDoor::OpenFinishScreen(kapises, levo, bitirmeui, rateui);
    } else if (n <= 4) {
        find->SetActive(false);
        saniye = 10.0f;
    }
}

void ma2bitirme3::YesTiklama() { ExitDoor::Yes(bitirmeui, rateui); }

void ma2bitirme3::NoTiklama() { ExitDoor::No(bitirmeui, rateui); }

void ma2bitirme3::BitirmeOyunTik() { StartSequence(BitirmeZaman()); }

void ma2bitirme3::olmetik() { StartSequence(BitirmeOlme()); }

bool ma2bitirme3::TakeLevelEnd() {
    // Raised at once, by the death too, so a second tap during the wait pays nothing more.
    if (tiklama) return false;
    tiklama = true;
    surenew = 10.0f;
    return true;
}

// Also registered as a handler of its own, so the guard sits here and not in BitirmeOyunTik, and
// covers both ways in.
eng::Sequence ma2bitirme3::BitirmeZaman() {
    // This level's finish shows no loading overlay.
    return PayAndReturnToMenu(TakeLevelEnd(), finishAward, nullptr);
}

eng::Sequence ma2bitirme3::BitirmeOlme() {
    return PayAndReturnToMenu(TakeLevelEnd(), deathAward, loading);
}

void ma2bitirme3::Reflect(eng::Reflector<ma2bitirme3>& r) {
    r.field("loading", &ma2bitirme3::loading)
        .state("kapises", &ma2bitirme3::kapises)
        .field("levo", &ma2bitirme3::levo)
        .field("bitirmeui", &ma2bitirme3::bitirmeui)
        .field("find", &ma2bitirme3::find)
        .state("saniye", &ma2bitirme3::saniye)
        .field("rateui", &ma2bitirme3::rateui)
        .state("tiklama", &ma2bitirme3::tiklama)
        .state("surenew", &ma2bitirme3::surenew)
        .field("kazandipara", &ma2bitirme3::kazandipara)
        .field("oldupara", &ma2bitirme3::oldupara)
        .handler("BitirmeOyunTik", &ma2bitirme3::BitirmeOyunTik)
        .handler("olmetik", &ma2bitirme3::olmetik)
        .handler("BitirmeZaman", &ma2bitirme3::BitirmeZaman)
        .handler("BitirmeOlme", &ma2bitirme3::BitirmeOlme)
        .handler("YesTiklama", &ma2bitirme3::YesTiklama)
        .handler("NoTiklama", &ma2bitirme3::NoTiklama);
}

}  // namespace game
