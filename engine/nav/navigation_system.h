#pragma once
#include "engine/core/app.h"

namespace eng {

/// Builds each scene's navigation mesh when it loads and moves its agents at frame step 7.
class NavigationSystem : public EngineSystem {
public:
    void SceneBuilt(Scene& scene) override;
    void Navigation(Scene& scene) override;
};

}  // namespace eng
