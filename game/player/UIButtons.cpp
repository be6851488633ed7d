#include "game/player/UIButtons.h"

#include "game/player/FenerSc.h"

namespace game {
void UIButtons::FenerTikla() {
    if (FenerSc::bateri > 0 && FenerSc::CurrentFener < FenerSc::batteryRefusedAt) {
        FenerSc::CurrentFener += FenerSc::batteryCharge;
        FenerSc::bateri -= 1;
    }
}

void UIButtons::FlashLightTikla() { FenerSc::flashlightbool = !FenerSc::flashlightbool; }

void UIButtons::Reflect(eng::Reflector<UIButtons>& r) {
    r.handler("FenerTikla", &UIButtons::FenerTikla)
        .handler("FlashLightTikla", &UIButtons::FlashLightTikla);
}

}  // namespace game
