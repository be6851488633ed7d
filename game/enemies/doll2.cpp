/*
 * Plays a one-time scare: start hides the doll and the next volume, and the player's entry shows
 * both before this volume destroys itself.
 */
#include "game/enemies/doll2.h"

#include "engine/anim/animator.h"
#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"
#include "game/audio/SahneSesler.h"

namespace game {

void doll2::OnStart() {
    doll->SetActive(false);
    trigger2->SetActive(false);
}

void doll2::OnTriggerEnter(eng::Collider& other) {
    // Colliders with another tag leave the volume in place, still armed for the player.
    if (other.object().tag != "karakter") return;
    SahneSesler::instance->Oda2Ses();
    SahneSesler::instance->MuzikKapama();
    doll->SetActive(true);
    Kamera->SetTrigger("shake");
    trigger2->SetActive(true);
    eng::Destroy(object());
}

void doll2::Reflect(eng::Reflector<doll2>& r) {
    r.field("doll", &doll2::doll)
        .field("trigger2", &doll2::trigger2)
        .field("Kamera", &doll2::Kamera);
}

}  // namespace game
