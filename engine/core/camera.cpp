/*
 * Turns a camera's transform and lens fields into view and projection matrices and into rays
 * through screen points, and picks a scene's main camera.
 */
#include "engine/core/camera.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/app.h"

namespace eng {

Ray Camera::ScreenPointToRay(glm::vec2 pixel) const {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // Pixel rows count downwards while y here runs up, hence the flipped sign below: at 1280×720,
    // pixel (640, 0) gives (0, 1).
    const float ndcX = (2.0f * pixel.x / w) - 1.0f;
    const float ndcY = 1.0f - (2.0f * pixel.y / h);
    const Transform& t = transform();
    if (orthographic) {
        // In a parallel view the origin slides across the view plane and the direction stays the
        // same.
        const glm::vec3 offset(ndcX * orthographicSize * (w / h), ndcY * orthographicSize, 0.0f);
        return {t.position() + t.rotation() * offset, t.forward()};
    }
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    // A point on the plane one unit ahead: at 60 degrees and 16:9, the right edge lies at x =
    // 0.577 * 1.778, about 1.03.
    const glm::vec3 local(ndcX * tanHalf * (w / h), ndcY * tanHalf, 1.0f);
    return {t.position(), glm::normalize(t.rotation() * local)};
}

glm::mat4 Camera::View() const {
    const Transform& t = transform();
    const glm::vec3 eye = t.position();
    // Our axes are left-handed (+X right, +Y up, +Z forward), so the view and projection are too.
    return glm::lookAtLH(eye, eye + t.forward(), t.up());
}

glm::mat4 Camera::Projection(float aspect) const {
    if (orthographic)
        return glm::orthoLH_NO(-orthographicSize * aspect, orthographicSize * aspect,
                               -orthographicSize, orthographicSize, nearClip, farClip);
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

Camera* Camera::Main(Scene& scene) {
    const auto cameras = scene.ComponentsOfType<Camera>();
    for (Camera* cam : *cameras)
        if (cam->enabled && cam->object().activeInHierarchy()) return cam;
    return nullptr;
}

Camera* Camera::Main() {
    Scene* s = Scenes::Active();
    return s ? Main(*s) : nullptr;
}

}  // namespace eng
