#pragma once
#include "engine/core/app.h"

namespace game {

/// `--free-camera`: every level is opened for looking, not playing. The view leaves the
/// player for a flying camera (eng::FreeCamera) where the player's eye was, the creatures
/// (the chasing figures, the dolls, the demon) are hidden before they load, and so are the
/// canvases, HUD and all. The player stays where it stood, its flashlight still lighting the
/// view. Scenes without a player (the menu) are left as they are.
class FreeCameraMode : public eng::EngineSystem {
public:
    void SceneBuilt(eng::Scene& scene) override { Enter(scene); }

    /// Sets `scene` up for looking; false when it has no player. The play-script runner
    /// calls it for the scene already running.
    static bool Enter(eng::Scene& scene);
};

}  // namespace game
