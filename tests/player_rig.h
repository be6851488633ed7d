#pragma once
// The player as the game's tests build it by hand.
#include "engine/core/camera.h"
#include "engine/core/scene.h"
#include "engine/physics/body.h"
#include "engine/physics/capsule_collider.h"
#include "engine/ui/joystick.h"
#include "engine/ui/look_field.h"
#include "game/player/FirstPersonController.h"
#include "game/player/MyScript.h"

namespace test_support {

/// "Player": a 0.4 m × 1.8 m capsule on a body at (0, 0.9, 0), the first-person controller
/// turning by `sensitivity` on both axes, driven by `stick` and `look` through MyScript, and
/// a "Camera" 0.7 m above its centre.
inline eng::Object& AddPlayer(eng::Scene& s, float sensitivity, eng::Joystick& stick,
                              eng::LookField& look) {
    eng::Object& player = s.CreateObject("Player");
    player.transform.localPosition = {0, 0.9f, 0};
    auto& cap = player.AddComponent<eng::CapsuleCollider>();
    cap.radius = 0.4f;
    cap.height = 1.8f;
    player.AddComponent<eng::Body>();
    auto& fps = player.AddComponent<game::FirstPersonController>();
    fps.XSensitivity = fps.YSensitivity = sensitivity;
    auto& glue = player.AddComponent<game::MyScript>();
    glue.MoveJoystick.Reset(&stick);
    glue.TouchField.Reset(&look);
    eng::Object& eye = s.CreateObject("Camera", &player);
    eye.transform.localPosition = {0, 0.7f, 0};
    eye.AddComponent<eng::Camera>();
    return player;
}

}  // namespace test_support
