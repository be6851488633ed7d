/*
 * Pairs each pointer's press with its release and turns the pair into a tap when both land on one
 * collider. Input first drops presses whose pointer is gone, then casts a ray for each untaken
 * press and stores the collider by pointer id in presses_. The release removes that record and
 * casts again, comparing the two colliders by address.
 */
#include "engine/physics/tap_system.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/input/input.h"
#include "engine/physics/world.h"

namespace eng {
namespace {
Collider* HitUnder(Scene& scene, Camera* cam, glm::vec2 pixel) {
    if (!cam) return nullptr;
    const Ray ray = cam->ScreenPointToRay(pixel);
    RaycastHit hit;
    if (!PhysicsWorld::Of(scene).Raycast(ray.origin, ray.direction, Physics::kInfinity, hit))
        return nullptr;
    return hit.collider.get();
}
}  // namespace

void TapSystem::Input(Scene& scene) {
    const auto& pointers = Input::pointers();
    // Presses whose pointer has gone without an end (a reset) are forgotten.
    std::erase_if(presses_, [](const Press& p) { return !Input::FindPointer(p.pointer); });

    bool needCamera = false;
    for (const Pointer& p : pointers)
        needCamera |= p.phase == PointerPhase::Began || p.phase == PointerPhase::Ended;
    if (!needCamera) return;
    Camera* cam = Camera::Main();

    for (const Pointer& p : pointers) {
        if (p.phase == PointerPhase::Began) {
            if (p.taken) continue;
            if (Collider* c = HitUnder(scene, cam, p.position))
                presses_.push_back({p.id, Ref<Collider>(c)});
        } else if (p.phase == PointerPhase::Ended) {
            auto it = std::find_if(presses_.begin(), presses_.end(),
                                   [&](const Press& q) { return q.pointer == p.id; });
            if (it == presses_.end()) continue;
            // Read before the erase, which destroys the record. The record goes even when the
            // release is taken, so it cannot match a later release.
            Collider* pressed = it->collider.get();
            presses_.erase(it);
            if (p.taken || !pressed) continue;
            if (HitUnder(scene, cam, p.position) == pressed) scene.SendTap(pressed->object());
        }
    }
}

}  // namespace eng
