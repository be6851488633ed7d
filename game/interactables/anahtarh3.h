#pragma once
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Text;
}  // namespace eng

namespace game {

/// Owner of the padlock keys the player holds, and their count on the HUD.
class anahtarh3 : public eng::Component {
public:
    eng::Ref<eng::Text> sayitext;
    /// Padlock keys held; reset when a level with the padlock HUD starts.
    inline static int32_t anahtar = 0;

    void OnStart();
    void OnFrame();

    static void Reflect(eng::Reflector<anahtarh3>& r);
};

}  // namespace game
