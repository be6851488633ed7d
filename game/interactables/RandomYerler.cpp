/*
 * Draws a number from 1 and shows only the set at that place. The row supplies the field names,
 * and their order fixes the numbering.
 */
#include "game/interactables/RandomYerler.h"

#include "engine/core/random.h"
#include "engine/scene/reflect.h"

namespace game {

void RandomYerler::OnStart() {
    sets.resize(row().setFields.size());
    if (row().hideAllFirst)
        for (auto& set : sets) set->SetActive(false);
    // The upper bound is one past the last set: two sets give Range(1, 3).
    sayi = eng::Random::Range(1, static_cast<int>(sets.size()) + 1);
    int32_t n = 0;
    for (auto& set : sets) set->SetActive(++n == sayi);
}

void RandomYerler::Reflect(eng::Reflector<RandomYerler>& r, RandomYerlerRow& row) {
    r.state(row.drawnField, &RandomYerler::sayi);
    for (size_t i = 0; i < row.setFields.size(); ++i)
        r.element(row.setFields[i], &RandomYerler::sets, i);
}

RandomYerlerRow RandomYerler::Row2() { return {"sayi", {"random1", "random2"}, false}; }
RandomYerlerRow RandomYerler::Row3() {
    return {"rastgeleyerler", {"Yerler1", "Yerler2", "Yerler3"}, true};
}

}  // namespace game
