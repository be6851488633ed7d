#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect.h"

namespace game {
/// The HUD's button handlers.
class UIButtons : public eng::Component {
public:
    /// Use-battery button: 25 s more light, only with a spare battery and below 179 s.
    void FenerTikla();
    /// Light switch button.
    void FlashLightTikla();

    static void Reflect(eng::Reflector<UIButtons>& r);
};

}  // namespace game
