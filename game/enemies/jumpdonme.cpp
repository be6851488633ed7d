/*
 * Counts a key on pick-up and turns the camera to a creature, with `sure` as both timer and
 * switch: the trigger sets it, and OnFrame runs it down.
 */
#include "game/enemies/jumpdonme.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"
#include "game/levels/keys.h"

namespace game {

void jumpdonme::OnStart() {
    sure = 1.0f;
    slenderaktif->SetActive(false);
}

void jumpdonme::OnFrame() {
    // From 6.5 the camera is held for 6.5 - 5 = 1.5 s; then `sure` rests just under 5 and the hold
    // stays off.
    if (sure < 5.0f) return;
    Kamera->LookAt(slender->position());
    sure -= eng::Time::delta();
}

void jumpdonme::OnTriggerEnter(eng::Collider& other) {
    eng::Object& volume = other.object();
    if (volume.tag != "lookbackanahtar") return;
    // Silent: nothing warns the player before the camera turns round.
    keys::anahtarsayisi += 1;
    slenderaktif->SetActive(true);
    eng::Destroy(volume);
    sure = 6.5f;
    StartSequence(Varnok3());
}

eng::Sequence jumpdonme::Varnok3() {
    // The creature outlasts the camera hold by 0.5 s.
    co_await eng::Wait(2.0f);
    slenderaktif->SetActive(false);
}

void jumpdonme::Reflect(eng::Reflector<jumpdonme>& r) {
    r.field("slenderaktif", &jumpdonme::slenderaktif)
        .field("slender", &jumpdonme::slender)
        .field("Kamera", &jumpdonme::Kamera)
        .state("sure", &jumpdonme::sure);
}

}  // namespace game
