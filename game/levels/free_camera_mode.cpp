/*
 * Turns a built scene into one for viewing only. A new object takes over the main camera's pose
 * and lens, the other cameras and the player's controller are disabled, and objects carrying
 * creatures, navigation agents or canvases are deactivated. A scene without a player is left
 * untouched, and one that already has the flying camera is not set up twice.
 */
#include "game/levels/free_camera_mode.h"

#include "engine/core/camera.h"
#include "engine/core/free_camera.h"
#include "engine/nav/nav_agent.h"
#include "engine/ui/rect.h"
#include "game/enemies/DemonController.h"
#include "game/enemies/ai.h"
#include "game/enemies/doll1.h"
#include "game/enemies/doll2.h"
#include "game/enemies/doll3.h"
#include "game/enemies/sl1.h"
#include "game/enemies/takipsl3.h"
#include "game/player/FirstPersonController.h"

namespace game {
namespace {
// Switches off the whole carrying object, not merely the component found on it.
template <class T>
void HideCarriers(eng::Scene& scene) {
    for (T* c : scene.FindComponents<T>()) c->object().SetActive(false);
}
}  // namespace

bool FreeCameraMode::Enter(eng::Scene& scene) {
    auto* player = scene.FindComponent<FirstPersonController>(false);
    if (!player) return false;
    if (scene.FindComponent<eng::FreeCamera>()) return true;  // already
    // Looked up before the new camera is created, so the lookup cannot return that one.
    eng::Camera* eye = eng::Camera::Main(scene);

    eng::Object& flyer = scene.CreateObject("FreeCamera");
    auto& lens = flyer.AddComponent<eng::Camera>();
    if (eye) {
        flyer.transform.SetPosition(eye->transform().position());
        flyer.transform.SetRotation(eye->transform().rotation());
        lens.fieldOfView = eye->fieldOfView;
        lens.nearClip = eye->nearClip;
        lens.farClip = eye->farClip;
    } else {
        // Without a main camera the view starts 1.6 above the player's origin, so a player at
        // height 2 gives a view from 3.6; the lens keeps its default settings.
        flyer.transform.SetPosition(player->transform().position() + glm::vec3(0, 1.6f, 0));
        flyer.transform.SetRotation(player->transform().rotation());
    }
    flyer.AddComponent<eng::FreeCamera>();
    // The first enabled camera is the one drawn from: every other one steps aside.
    for (eng::Camera* c : scene.FindComponents<eng::Camera>())
        if (c != &lens) c->enabled = false;
    // The player stands still: its controls are hidden with the HUD, and it takes no keys.
    player->enabled = false;

    HideCarriers<takipsl3>(scene);
    HideCarriers<sl1>(scene);
    HideCarriers<ai>(scene);
    HideCarriers<DemonController>(scene);
    HideCarriers<doll1>(scene);
    HideCarriers<doll2>(scene);
    HideCarriers<doll3>(scene);
    // Covers navigating objects that carry none of the classes named above.
    HideCarriers<eng::NavAgent>(scene);
    HideCarriers<eng::Canvas>(scene);
    return true;
}

}  // namespace game
