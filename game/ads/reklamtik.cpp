/*
 * Records the number of the button tapped last in a static, which outlives the component and its
 * scene; the ad controller reads it when paying a reward.
 */
#include "game/ads/reklamtik.h"

#include "engine/scene/reflect.h"

namespace game {

// A number left by an earlier scene is cleared, so it cannot match a numbered placement here
// before a button is tapped.
void reklamtik::OnStart() { reklamtiklama = 0; }

void reklamtik::Reflect(eng::Reflector<reklamtik>& r) {
    r.statics("reklamtiklama", &reklamtiklama)
        .handler("reklamtiklamavoid", &reklamtik::reklamtiklamavoid)
        .handler("reklamtiklamavoid2", &reklamtik::reklamtiklamavoid2)
        .handler("reklamtiklamavoid3", &reklamtik::reklamtiklamavoid3)
        .handler("reklamtiklamavoid4", &reklamtik::reklamtiklamavoid4)
        .handler("reklamtiklamavoid5", &reklamtik::reklamtiklamavoid5)
        .handler("reklamtiklamavoid6", &reklamtik::reklamtiklamavoid6)
        .handler("reklamtiklamavoid7", &reklamtik::reklamtiklamavoid7)
        .handler("reklamtiklamavoid8", &reklamtik::reklamtiklamavoid8)
        .handler("reklamtiklamavoid9", &reklamtik::reklamtiklamavoid9)
        .handler("reklamtiklamavoid10", &reklamtik::reklamtiklamavoid10);
}

}  // namespace game
