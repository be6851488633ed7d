#include "engine/core/camera.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/animator.h"
#include "engine/core/app.h"

namespace eng {

Ray Camera::ScreenPointToRay(glm::vec2 pixel) const {
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    const float ndcX = (2.0f * pixel.x / w) - 1.0f;
    const float ndcY = 1.0f - (2.0f * pixel.y / h);
    const Transform& t = transform();
    if (orthographic) {
        const glm::vec3 offset(ndcX * orthographicSize * (w / h), ndcY * orthographicSize, 0.0f);
        return {t.position() + t.rotation() * offset, t.forward()};
    }
    const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    const glm::vec3 local(ndcX * tanHalf * (w / h), ndcY * tanHalf, 1.0f);
    return {t.position(), glm::normalize(t.rotation() * local)};
}

glm::mat4 Camera::View() const {
    const Transform& t = transform();
    const ViewShake shake = Shake();
    const glm::quat rotation = t.rotation() * Transform::FromEuler(shake.degrees);
    const glm::vec3 eye = t.position() + t.rotation() * shake.offset;
    // Our axes are left-handed (+X right, +Y up, +Z forward), so the view and projection are too.
    return glm::lookAtLH(eye, eye + rotation * glm::vec3(0, 0, 1), rotation * glm::vec3(0, 1, 0));
}

ViewShake Camera::Shake() const {
    const auto* animator = object().GetComponent<Animator>();
    if (!animator || shakeState.empty() || animator->state() != shakeState) return {};
    float duration = 0;
    for (const auto& tr : animator->controller().transitions)
        if (tr.from == shakeState && tr.after > 0 && (duration <= 0 || tr.after < duration))
            duration = tr.after;
    return ShakeAt(animator->stateTime(), duration, shakeMetres, shakeDegrees);
}

ViewShake Camera::ShakeAt(float seconds, float duration, float metres, float degrees) {
    const float t = std::max(seconds, 0.0f);
    // A jolt within a few frames, then a fade that reaches nothing as the state ends.
    const float attack = std::min(1.0f, t / 0.03f + 0.25f);
    const float fade = duration > 0 ? std::max(0.0f, 1.0f - t / duration) : std::exp(-t / 0.4f);
    const float k = attack * fade;
    if (k <= 0) return {};
    // Sums of unrelated frequencies, so the jitter never settles into a visible rhythm.
    auto wave = [t](float a, float b, float phase) {
        constexpr float kTau = 6.2831853f;
        return 0.6f * std::sin(kTau * a * t + phase) + 0.4f * std::sin(kTau * b * t + 2.1f * phase);
    };
    ViewShake s;
    s.offset = k * metres * glm::vec3(wave(9.1f, 15.7f, 0.4f), wave(11.3f, 17.9f, 1.3f), 0.0f);
    s.degrees =
        k * degrees *
        glm::vec3(wave(8.2f, 13.9f, 2.0f), 0.6f * wave(7.7f, 12.4f, 0.9f), wave(7.3f, 13.1f, 0.3f));
    return s;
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
