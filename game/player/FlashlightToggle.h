#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace game {
/// Keyboard X switches a light object on and off; the flashlight charge is not involved.
class FlashlightToggle : public eng::Component {
public:
    eng::Ref<eng::Object> lightGO;
    /// Scene-configured initial state; X flips it.
    bool isOn = true;

    void OnStart();
    void OnFrame();

    static void Reflect(eng::Reflector<FlashlightToggle>& r);
};

}  // namespace game
