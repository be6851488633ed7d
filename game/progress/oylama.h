#pragma once
#include "engine/core/object.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// Whether the rating prompt was answered: 5 or less shows it, the answer writes 10.
class oylama : public eng::Component {
public:
    ENG_SAVE_KEY(
        float, rateprefs, Yuklerate, Kaydetrate,
        {.key = "rate",
         .min = 0,
         .max = 10,
         .meaning = "Rating prompt answered: 10 once answered; 5 or less shows the prompt."});

    void OnStart();

    static void Reflect(eng::Reflector<oylama>& r);
};

}  // namespace game
