/*
 * Plays the row's clip on the first tap and raises tiksayi, which makes later taps return early.
 * Only a zero count lets the cabinet open.
 */
#include "game/interactables/DolaplarAcma.h"

#include "engine/anim/animation.h"
#include "engine/scene/reflect.h"

namespace game {

void DolaplarAcma::OnStart() {
    if (row().closeAtStart) tiksayi = 0;
}

void DolaplarAcma::OnTap() {
    if (tiksayi != 0) return;
    eng::Ref<eng::Animation>(object().GetComponent<eng::Animation>())->Play(row().clip);
    tiksayi += 1;
}

void DolaplarAcma::Reflect(eng::Reflector<DolaplarAcma>& r, DolaplarAcmaRow&) {
    r.field("tiksayi", &DolaplarAcma::tiksayi);
}

}  // namespace game
