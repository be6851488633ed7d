/*
 * Turns and moves its object from mouse, keyboard and pad input. OnStart has to run first: it
 * seeds yaw_ and pitch_ from the transform, and OnFrame then adds to those angles and writes them
 * back, overwriting a rotation set elsewhere.
 */
#include "engine/core/free_camera.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/view_settings.h"
#include "engine/scene/reflect.h"

namespace eng {

void FreeCamera::OnStart() {
    const glm::vec3 e = transform().eulerAngles();
    yaw_ = e.y;
    // An angle of 350 becomes -10, so the clamp in OnFrame sees a slight upward tilt instead of
    // snapping it to 89.
    pitch_ = e.x > 180.0f ? e.x - 360.0f : e.x;
}

void FreeCamera::OnFrame() {
    const float dt = Time::unscaledDelta();
    const float scale = ViewSettings::SensitivityScale();
    // Mouse movement is already an amount per frame, while the stick gives a rate and needs dt.
    const glm::vec2 look =
        Input::mouseLook() * degreesPerPixel + Input::PadStick(true) * (padDegreesPerSecond * dt);
    yaw_ += look.x * scale;
    pitch_ = std::clamp(pitch_ - look.y * (ViewSettings::invertY ? -scale : scale), -89.0f, 89.0f);
    transform().SetEulerAngles({pitch_, yaw_, 0.0f});

    glm::vec3 move(Input::GetAxis("Horizontal"), 0.0f, Input::GetAxis("Vertical"));
    const glm::vec2 stick = Input::PadStick(false);
    move.x += stick.x;
    move.z += stick.y;
    if (Input::GetKey(Key::E)) move.y += 1.0f;
    if (Input::GetKey(Key::Q)) move.y -= 1.0f;
    if (move == glm::vec3(0.0f)) return;
    const glm::vec3 along = transform().forward() * move.z + transform().right() * move.x +
                            glm::vec3(0.0f, move.y, 0.0f);
    // Dividing only lengths above 1 keeps diagonals from flying faster, yet leaves a half-pushed
    // stick slow.
    const float len = glm::length(along);
    transform().SetPosition(transform().position() + along * (speed * dt / std::max(1.0f, len)));
}

void FreeCamera::Reflect(Reflector<FreeCamera>& r) {
    r.field("speed", &FreeCamera::speed)
        .above(0)
        .unit("m/s")
        .field("degreesPerPixel", &FreeCamera::degreesPerPixel)
        .unit("degrees/pixel")
        .field("padDegreesPerSecond", &FreeCamera::padDegreesPerSecond)
        .unit("degrees/s");
}

}  // namespace eng
