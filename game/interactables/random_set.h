#pragma once
#include <cstdint>
#include <initializer_list>

#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"

namespace game {

/// Draws one of `sets` into `drawn`, numbering them from 1, then shows the drawn set and hides
/// every other one.
inline void ShowRandomSet(int32_t& drawn,
                          std::initializer_list<const eng::Ref<eng::Object>*> sets) {
    drawn = eng::Random::Range(1, static_cast<int>(sets.size()) + 1);
    int32_t n = 0;
    for (const auto* set : sets) (*set)->SetActive(++n == drawn);
}

}  // namespace game
