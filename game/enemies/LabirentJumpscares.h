#pragma once
#include <vector>

#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Collider;
}

namespace game {

/// The maze's two jump scares: a figure shows up, the camera snaps to it, and the figure is
/// gone 1.2 s later. Each list holds the figure (element 0) and what the camera turns to
/// (element 1). Sits on the player.
class LabirentJumpscares : public eng::Component {
public:
    eng::Ref<eng::Transform> kamera;
    std::vector<eng::Ref<eng::Object>> jumpscare;
    std::vector<eng::Ref<eng::Object>> jumpscare2;

    void OnStart();
    void OnTriggerEnter(eng::Collider& other);

    static void Reflect(eng::Reflector<LabirentJumpscares>& r);

private:
    void Scare(const std::vector<eng::Ref<eng::Object>>& scare, eng::Object& volume);
};

}  // namespace game
