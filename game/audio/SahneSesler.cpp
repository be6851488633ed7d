/*
 * Plays the scene's cues and switches its music for other components, which reach it through
 * `instance`. That reference is set in OnLoad, so a caller such as AynaKod or ShakeAnimation
 * depends on this component having loaded first.
 */
#include "game/audio/SahneSesler.h"

#include "engine/audio/audio_source.h"
#include "engine/scene/reflect.h"

namespace game {

// A later SahneSesler that loads takes the reference over from the earlier one.
void SahneSesler::OnLoad() { instance = this; }

void SahneSesler::Oda1Ses() { AnaSes->PlayOneShot(Oda1LanetSes); }

void SahneSesler::Oda2Ses() { AnaSes->PlayOneShot(Oda2LanetSes); }

void SahneSesler::MuzikKapama() { Muzik->Stop(); }

void SahneSesler::MuzikAc() { Muzik->Play(); }

void SahneSesler::Reflect(eng::Reflector<SahneSesler>& r) {
    r.statics("instance", &SahneSesler::instance)
        .field("Muzik", &SahneSesler::Muzik)
        .field("AnaSes", &SahneSesler::AnaSes)
        .field("Oda1LanetSes", &SahneSesler::Oda1LanetSes)
        .field("Oda2LanetSes", &SahneSesler::Oda2LanetSes)
        .field("ShakeSes", &SahneSesler::ShakeSes)
        .handler("Oda1Ses", &SahneSesler::Oda1Ses)
        .handler("Oda2Ses", &SahneSesler::Oda2Ses)
        .handler("MuzikKapama", &SahneSesler::MuzikKapama)
        .handler("MuzikAc", &SahneSesler::MuzikAc);
}

}  // namespace game
