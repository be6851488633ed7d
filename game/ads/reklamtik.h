#pragma once
#include <cstdint>

#include "engine/core/object.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// Which watch-ad button was tapped last. A button that needs a number calls its setter and
/// then its ad controller's `ShowRewardedAd`; the controller pays only when the number is its
/// own, so a reward cannot land on the wrong placement.
class reklamtik : public eng::Component {
public:
    /// 0 = none; 1 to 10 by the setter the button called.
    inline static int32_t reklamtiklama = 0;

    void OnStart();

    void reklamtiklamavoid() { reklamtiklama = 1; }
    void reklamtiklamavoid2() { reklamtiklama = 2; }
    void reklamtiklamavoid3() { reklamtiklama = 3; }
    void reklamtiklamavoid4() { reklamtiklama = 4; }
    void reklamtiklamavoid5() { reklamtiklama = 5; }
    void reklamtiklamavoid6() { reklamtiklama = 6; }
    void reklamtiklamavoid7() { reklamtiklama = 7; }
    void reklamtiklamavoid8() { reklamtiklama = 8; }
    void reklamtiklamavoid9() { reklamtiklama = 9; }
    void reklamtiklamavoid10() { reklamtiklama = 10; }

    static void Reflect(eng::Reflector<reklamtik>& r);
};

}  // namespace game
