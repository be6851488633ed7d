/*
 * Swaps a list of objects for a brief image when the player enters, then removes itself.
 */
#include "game/enemies/doll3.h"

#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"
#include "game/audio/SahneSesler.h"

namespace game {

void doll3::OnStart() { img->SetActive(false); }

void doll3::OnTriggerEnter(eng::Collider& other) {
    if (other.object().tag != "karakter") return;
    for (auto& o : kaybolcaklar) o->SetActive(false);
    img->SetActive(true);
    SahneSesler::instance->Oda1Ses();
    SahneSesler::instance->MuzikAc();
    // The 1.2 s delay is left to Destroy, not to a sequence of this volume, which goes right
    // after.
    if (img) eng::Destroy(*img, 1.2f);
    eng::Destroy(object());
}

void doll3::Reflect(eng::Reflector<doll3>& r) {
    r.field("img", &doll3::img).field("kaybolcaklar", &doll3::kaybolcaklar);
}

}  // namespace game
