#pragma once
#include <vector>

#include "engine/core/app.h"
#include "engine/core/ref.h"
#include "engine/physics/collider.h"

namespace eng {

/// Frame step 2, after the UI system: turns presses into taps. A press whose ray from the
/// main camera hits collider X first (triggers included, any distance), released while the
/// ray still hits X, sends OnTap to X's object. A press a UI widget took never taps.
/// Add it to the App after the input and UI systems.
class TapSystem : public EngineSystem {
public:
    void Input(Scene& scene) override;
    void SceneUnloading(Scene&) override { presses_.clear(); }

private:
    struct Press {
        int pointer;
        Ref<Collider> collider;
    };
    std::vector<Press> presses_;
};

}  // namespace eng
