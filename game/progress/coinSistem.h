#pragma once
#include "engine/core/object.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// The wallet. `coin` holds whole coins under "skorcoin"; to add, raise it and call
/// Kaydetcoin; to spend, check the balance covers the price, lower it and save before
/// granting. `ilk` marks that the wallet was initialised.
class coinSistem : public eng::Component {
public:
    ENG_SAVE_KEY(
        float, coin, Yuklecoin, Kaydetcoin,
        {.key = "skorcoin", .min = 0, .whole = true, .meaning = "The wallet: the coin balance."});
    ENG_SAVE_KEY(float, ilk, Yukleilk, Kaydetilk,
                 {.key = "ilk",
                  .min = 0,
                  .max = 5,
                  .meaning = "First-run marker of the wallet: 5 once initialised."});
    using Saves = eng::SaveKeyList<coinKey, ilkKey>;

    /// A first run starts the wallet at 0.
    void OnStart();

    static void Reflect(eng::Reflector<coinSistem>& r);
};

}  // namespace game
