/*
 * Applies each frame's input to the rig in turn: height first, then the orbit around the target,
 * then the zoom on the camera found in OnStart.
 */
#include "game/menu/CameraController.h"

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/reflect.h"

namespace game {

void CameraController::Reflect(eng::Reflector<CameraController>& r) {
    r.field("cameraSpeed", &CameraController::cameraSpeed)
        .field("rotationSpeed", &CameraController::rotationSpeed)
        .field("zoomSpeed", &CameraController::zoomSpeed)
        .field("target", &CameraController::target)
        .state("mainCam", &CameraController::mainCam);
}

void CameraController::OnStart() { mainCam = eng::Camera::Main(); }

void CameraController::OnFrame() {
    const float dt = eng::Time::delta();
    eng::Transform& t = object().transform;
    t.Translate(glm::vec3(0, 1, 0) * eng::Input::GetAxis("Vertical") * cameraSpeed * dt);
    // target must be set even while no key is held, since its position is read every frame.
    const glm::vec3 centre = target->position();
    if (eng::Input::GetKey(eng::Key::A)) t.RotateAround(centre, {0, 1, 0}, rotationSpeed * dt);
    if (eng::Input::GetKey(eng::Key::D)) t.RotateAround(centre, {0, -1, 0}, rotationSpeed * dt);
    // No dt: the wheel gives a step, not a rate. With zoomSpeed 2, an axis value of 1 narrows the
    // view by 2 degrees.
    if (mainCam) mainCam->fieldOfView -= eng::Input::GetAxis("Mouse ScrollWheel") * zoomSpeed;
}

}  // namespace game
