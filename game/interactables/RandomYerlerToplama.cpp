#include "game/interactables/RandomYerlerToplama.h"

#include "game/interactables/random_set.h"

namespace game {
void RandomYerlerToplama::OnStart() {
    Yerler1->SetActive(false);
    Yerler2->SetActive(false);
    Yerler3->SetActive(false);
    // Every set goes off first, so a drawn set that started shown is switched off and on again.
    ShowRandomSet(rastgeleyerler, {&Yerler1, &Yerler2, &Yerler3});
}

void RandomYerlerToplama::Reflect(eng::Reflector<RandomYerlerToplama>& r) {
    r.field("rastgeleyerler", &RandomYerlerToplama::rastgeleyerler)
        .field("Yerler1", &RandomYerlerToplama::Yerler1)
        .field("Yerler2", &RandomYerlerToplama::Yerler2)
        .field("Yerler3", &RandomYerlerToplama::Yerler3);
}

}  // namespace game
