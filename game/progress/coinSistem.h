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
    inline static float coin = 0;  ///< "skorcoin", never negative
    using coinKaydi = eng::Saved<&coin, "skorcoin">;
    static constexpr auto Yuklecoin = coinKaydi::Load, Kaydetcoin = coinKaydi::Save;
    inline static float ilk = 0;   ///< "ilk": 5 once initialised, ≤ 0 on a first run
    using ilkKaydi = eng::Saved<&ilk, "ilk">;
    static constexpr auto Yukleilk = ilkKaydi::Load, Kaydetilk = ilkKaydi::Save;

    /// A first run starts the wallet at 0.
    void OnStart();

    static void Reflect(eng::Reflector<coinSistem>& r);
};

}  // namespace game
