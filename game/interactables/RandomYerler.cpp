#include "game/interactables/RandomYerler.h"

#include "game/interactables/random_set.h"

namespace game {
void RandomYerler::OnStart() { ShowRandomSet(sayi, {&random1, &random2}); }

void RandomYerler::Reflect(eng::Reflector<RandomYerler>& r) {
    r.field("sayi", &RandomYerler::sayi)
        .field("random1", &RandomYerler::random1)
        .field("random2", &RandomYerler::random2);
}

}  // namespace game
