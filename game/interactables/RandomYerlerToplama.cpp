#include "game/interactables/RandomYerlerToplama.h"

#include "engine/core/random.h"

namespace game {
void RandomYerlerToplama::OnStart() {
    Yerler1->SetActive(false);
    Yerler2->SetActive(false);
    Yerler3->SetActive(false);
    rastgeleyerler = eng::Random::Range(1, 4);
    if (rastgeleyerler == 1) Yerler1->SetActive(true);
    if (rastgeleyerler == 2) Yerler2->SetActive(true);
    if (rastgeleyerler == 3) Yerler3->SetActive(true);
}

void RandomYerlerToplama::Reflect(eng::Reflector<RandomYerlerToplama>& r) {
    r.field("rastgeleyerler", &RandomYerlerToplama::rastgeleyerler)
        .field("Yerler1", &RandomYerlerToplama::Yerler1)
        .field("Yerler2", &RandomYerlerToplama::Yerler2)
        .field("Yerler3", &RandomYerlerToplama::Yerler3);
}

}  // namespace game
