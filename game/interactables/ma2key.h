#pragma once
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Text;
}

namespace game {
/// The key count of the second cave, shown on its HUD.
class ma2key : public eng::Component {
public:
    /// Keys found; reset and tested by the cave's finish controller.
    inline static int32_t anahtarsayilari = 0;
    eng::Ref<eng::Text> anahtartext;

    void OnFrame();

    static void Reflect(eng::Reflector<ma2key>& r);
};

}  // namespace game
