#include "game/player/FirstPersonController.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/view_settings.h"
#include "engine/scene/reflect.h"

namespace game {
namespace {
glm::vec2 MoveTowards(glm::vec2 from, glm::vec2 to, float maxStep) {
    const glm::vec2 d = to - from;
    const float len = glm::length(d);
    return len <= maxStep || len < 1e-6f ? to : from + d * (maxStep / len);
}
glm::vec3 Flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }
}  // namespace

void FirstPersonController::OnStart() {
    body_.Reset(object().GetComponent<eng::Body>());
    if (!body_)
        eng::Log::Error("FirstPersonController on ", object().path(),
                        ": no Body, the player cannot walk");
    if (!camera)
        if (auto* cam = object().GetComponentInChildren<eng::Camera>(true))
            camera.Reset(&cam->transform());
    if (XSensitivity == 0.0f && YSensitivity == 0.0f)
        eng::Log::Warning("FirstPersonController on ", object().path(),
                          ": look sensitivities not set by the scene");
    currentTargetSpeed_ = ForwardSpeed;
    // A level may be the first scene of a run; the player's choices come with it.
    eng::ViewSettings::LoadAll();
}

void FirstPersonController::OnFrame() {
    // Paused: the drag is dropped, not saved up for later.
    if (camera && eng::ViewSettings::fieldOfView > 0)
        if (auto* lens = camera->object().GetComponent<eng::Camera>())
            lens->fieldOfView = eng::ViewSettings::fieldOfView;
    if (eng::Time::scale == 0.0f || LookAxis == glm::vec2(0.0f)) return;
    // The player's sensitivity scales the scene's, for touch drags and the mouse alike.
    const float scale = eng::ViewSettings::SensitivityScale();
    const float pitchScale = eng::ViewSettings::invertY ? -scale : scale;
    eng::Transform& t = transform();
    t.localRotation =
        glm::angleAxis(glm::radians(LookAxis.x * XSensitivity * scale), glm::vec3(0, 1, 0)) *
        t.localRotation;
    if (camera && &camera->object() != &object()) {
        glm::vec3 e = camera->localEulerAngles();
        const float pitch = e.x > 180.0f ? e.x - 360.0f : e.x;
        e.x = std::clamp(pitch - LookAxis.y * YSensitivity * pitchScale, MinimumX, MaximumX);
        camera->SetLocalEulerAngles(e);
    }
}

void FirstPersonController::OnPhysicsStep() {
    eng::Body* body = body_.get();
    if (!body) return;
    const glm::vec2 input = glm::clamp(RunAxis, glm::vec2(-1.0f), glm::vec2(1.0f));
    if (input.x != 0.0f) currentTargetSpeed_ = StrafeSpeed;
    if (input.y < 0.0f) currentTargetSpeed_ = BackwardSpeed;
    if (input.y > 0.0f) currentTargetSpeed_ = ForwardSpeed;

    const float dt = eng::Time::fixedDelta;
    glm::vec2 v(body->velocity.x, body->velocity.z);
    const bool steer = glm::length(input) > 1e-4f && (body->grounded() || airControl);
    if (steer) {
        const eng::Transform& view = camera ? *camera : transform();
        // The heading the yaw faces, whatever the pitch: the view's forward and up both
        // lie in the vertical plane of the heading, and forward * up.y - up * forward.y is
        // the one mix of them with no vertical part (cos² + sin² of the pitch). It neither
        // vanishes nor flips looking straight up or down.
        const glm::vec3 f = view.forward();
        const glm::vec3 u = view.up();
        glm::vec3 fwd = Flat(f * u.y - u * f.y);
        glm::vec3 right = Flat(view.right());
        fwd = glm::length(fwd) > 1e-6f ? glm::normalize(fwd) : glm::vec3(0, 0, 1);
        right = glm::length(right) > 1e-6f ? glm::normalize(right) : glm::vec3(1, 0, 0);
        // The deflection picks the direction only; the speed comes from the rule above.
        const glm::vec3 dir = glm::normalize(fwd * input.y + right * input.x);
        v = MoveTowards(v, glm::vec2(dir.x, dir.z) * currentTargetSpeed_, acceleration * dt);
    } else if (body->grounded()) {
        v = MoveTowards(v, glm::vec2(0.0f), deceleration * dt);
    }
    body->velocity.x = v.x;
    body->velocity.z = v.y;
}

void FirstPersonController::Teleport(const glm::vec3& position) {
    if (body_)
        body_->Teleport(position);
    else
        transform().SetPosition(position);
}

void FirstPersonController::Reflect(eng::Reflector<FirstPersonController>& r) {
    r.state("RunAxis", &FirstPersonController::RunAxis)
        .state("LookAxis", &FirstPersonController::LookAxis)
        .field("ForwardSpeed", &FirstPersonController::ForwardSpeed)
        .field("BackwardSpeed", &FirstPersonController::BackwardSpeed)
        .field("StrafeSpeed", &FirstPersonController::StrafeSpeed)
        .field("XSensitivity", &FirstPersonController::XSensitivity)
        .field("YSensitivity", &FirstPersonController::YSensitivity)
        .field("MinimumX", &FirstPersonController::MinimumX)
        .field("MaximumX", &FirstPersonController::MaximumX)
        .field("airControl", &FirstPersonController::airControl)
        .field("acceleration", &FirstPersonController::acceleration)
        .field("deceleration", &FirstPersonController::deceleration)
        .field("camera", &FirstPersonController::camera)
        .optional();
}

}  // namespace game
