#pragma once
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Animator;
}

namespace game {
/// A scripted creature: waits, walks straight ahead, attacks twice and dies.
class DemonController : public eng::Component {
public:
    /// The model's own animator, fetched at start.
    eng::Ref<eng::Animator> _anim;
    /// While set the model walks along world +Z.
    bool _walk = false;
    /// Units per second.
    float _walkingSpeed = 1.0f;

    void OnLoad();
    void OnStart();
    void OnFrame();

    /// The scripted sequence, run once.
    eng::Sequence StartWalk();
    /// One frame of walking.
    void Move();

    static void Reflect(eng::Reflector<DemonController>& r);
};

}  // namespace game
