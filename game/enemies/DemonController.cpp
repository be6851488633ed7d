#include "game/enemies/DemonController.h"

#include "engine/anim/animator.h"
#include "engine/anim/figure_pose.h"
#include "engine/core/time.h"
#include "engine/scene/reflect.h"

namespace game {
// The demon hunts too: the renderer thickens the static as it nears. Its walk shows by its
// moving, so it publishes no pose of its own.
void DemonController::OnLoad() { eng::FigurePose::Of(object()).hunter = true; }

void DemonController::OnStart() {
    // Fetched before the sequence starts, since StartWalk uses it.
    _anim = object().GetComponent<eng::Animator>();
    StartSequence(StartWalk());
}

void DemonController::OnFrame() {
    if (_walk) Move();
}

void DemonController::Move() {
    transform().Translate(glm::vec3(0, 0, 1) * _walkingSpeed * eng::Time::delta());
}

// Counted from the start, the triggers fall at about 2, 4.5, 5.7 and 7.2 s; at the default speed
// the walk covers about 2.5 units.
eng::Sequence DemonController::StartWalk() {
    co_await eng::Wait(2.0f);
    _walk = true;
    _anim->SetTrigger("walk");
    co_await eng::Wait(2.5f);
    _walk = false;
    _anim->SetTrigger("attak1");
    co_await eng::Wait(1.2f);
    _anim->SetTrigger("attak2");
    co_await eng::Wait(1.5f);
    _anim->SetTrigger("die");
}

void DemonController::Reflect(eng::Reflector<DemonController>& r) {
    r.state("_anim", &DemonController::_anim)
        .state("_walk", &DemonController::_walk)
        .field("_walkingSpeed", &DemonController::_walkingSpeed);
}

}  // namespace game
