#include "game/interactables/RandomYerler.h"

#include "engine/core/random.h"

namespace game {
void RandomYerler::OnStart() {
    sayi = eng::Random::Range(1, 3);
    random1->SetActive(sayi == 1);
    random2->SetActive(sayi == 2);
}

void RandomYerler::Reflect(eng::Reflector<RandomYerler>& r) {
    r.field("sayi", &RandomYerler::sayi)
        .field("random1", &RandomYerler::random1)
        .field("random2", &RandomYerler::random2);
}

}  // namespace game
