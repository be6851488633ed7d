/*
 * Drives the hunting creature through patrol, chase, and a catch or an escape, decided frame by
 * frame from its distance to the player. OnFrame measures that distance, steers the agent and
 * sends the animator flags through SetLook, which mirrors them into the pose the renderer draws.
 * newTransform and Yurume begin a walk to the point held in `s`, so `s` has to be drawn before
 * they run. A catch goes ahead only when LevelEnd::Claim grants the ending; Olme then runs the
 * delay and brings up the death screen.
 */
#include "game/enemies/takipsl3.h"

#include <array>
#include <glm/geometric.hpp>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/anim/figure_pose.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/nav/nav_agent.h"
#include "engine/physics/body.h"
#include "engine/scene/reflect.h"
#include "game/levels/LevelEnd.h"
#include "game/levels/exitdoor.h"
#include "game/progress/oylama.h"
#include "game/progress/slendermankayt.h"

namespace game {
// Every look is the hunting creature, posed by the chase below; the renderer is told so here.
void takipsl3::OnLoad() {
    for (const eng::Ref<eng::Animator>& look : slenderanimators)
        if (look) {
            eng::FigurePose& pose = eng::FigurePose::Of(look->object());
            pose.hunter = true;
            pose.posed = true;
        }
}

void takipsl3::OnStart() {
    slendermankayt::YukleSlendermanSecme();
    uyari->SetActive(false);
    kontroller->SetActive(true);
    olmeui->SetActive(false);
    sesobj->SetActive(false);
    sesobj2->SetActive(false);
    rateui->SetActive(false);
    yaklasti = 0;
    // One second short of the period: the first patrol starts 1 s after the level.
    timer = 24.0f;
    // Replaces whatever the scene holds. The first wait is this minus `timer`, 25 - 24 = 1 s, so
    // the two values change together.
    newtarget = 25;
    s = static_cast<float>(eng::Random::Range(1, 5));
    nav = object().GetComponent<eng::NavAgent>();
}

void takipsl3::OnFrame() {
    eng::Animator& look = Look();
    // Nothing below moves the creature or the player before the next frame.
    const float distance = DistanceToPlayer();

    // Chase.
    if (distance < mesafe2 && distance > catchDistance) {
        yaklasti = 1;
        // Set again on every chase frame, because the player keeps moving.
        nav->SetDestination(Targetkarakter->position());
        sesobj->SetActive(true);
        uyari->SetActive(true);
        SetLook(look, "IsRunning", true);
    } else if (distance > mesafe2) {
        uyari->SetActive(false);
    }

    // Catch or escape. A player on the finish screen has escaped already and is not caught.
    if (distance <= catchDistance && LevelEnd::Claim(LevelEnd::Ending::Death, object())) {
        sesobj->SetActive(false);
        Kamera->LookAt(karakterkafa->position());
        // Its own position as the destination holds the creature where it made the catch.
        nav->SetDestination(transform().position());
        sesobj2->SetActive(true);
        uyari->SetActive(false);
        StartSequence(Olme());
        SetLook(look, "IsRunning", false);
        SetLook(look, "IsWalking", false);
        SetLook(look, "IsScream", true);
    } else if (distance > mesafe2 && yaklasti == 1) {
        // Clearing the flag makes this branch run once per chase. With mesafe2 at 15, a player
        // seen at 14 and then at 16 triggers it once; without the flag, every frame beyond 15
        // would start a new walk and hold the timer at zero.
        yaklasti = 0;
        s = static_cast<float>(eng::Random::Range(1, 5));
        newTransform();
        timer = 0;
        sesobj->SetActive(false);
        SetLook(look, "IsRunning", false);
    }

    // Any patrol point reached stops the walk animation.
    const glm::vec3 here = transform().position();
    // Points 5 and 6 may be unassigned, so the reference is tested before its position is read.
    for (const auto* point : PatrolPoints()) {
        if (*point && glm::distance(here, (*point)->position()) < arrivalRadius)
            SetLook(look, "IsWalking", false);
    }

    // Re-target, whatever the creature is doing; a chase points it back at the player.
    timer += eng::Time::delta();
    if (timer >= static_cast<float>(newtarget)) {
        // One of the two optional points alone is not enough: with only Target5 set, the draw
        // stays within 1 to 4.
        const int last = (Target5 && Target6) ? 6 : 4;
        s = static_cast<float>(eng::Random::Range(1, last + 1));
        newTransform();
        timer = 0;
    }
}

void takipsl3::newTransform() {
    // Point 6 also takes any `s` outside 1 to 5.
    const int i = static_cast<int>(s);
    // The array is a temporary, but its elements point at the member references, so `point` stays
    // valid after it is gone. An `s` of 3 gives index 2, which is Target3.
    const eng::Ref<eng::Transform>& point = *PatrolPoints()[(i >= 1 && i <= 5) ? i - 1 : 5];
    StartSequence(Yurume());
    nav->SetDestination(point->position());
}

eng::Sequence takipsl3::Yurume() {
    // OnFrame clears IsWalking while the creature is within arrivalRadius of a point, and only
    // this sequence sets it. If the flag came on before the creature had left its old point, the
    // next frame would clear it until another walk began.
    co_await eng::Wait(0.5f);
    SetLook(Look(), "IsWalking", true);
}

eng::Sequence takipsl3::Olme() {
    if (auto* body = Targetkarakter ? Targetkarakter->object().GetComponent<eng::Body>() : nullptr)
        body->FreezeAll(true);
    // Done before the wait, like the freeze above, so both hold for the whole 7 s.
    kontroller->SetActive(false);
    co_await eng::Wait(7.0f);
    sesobj->SetActive(false);
    sesobj2->SetActive(false);
    // The limit is inclusive: a value of exactly 5 still brings up the prompt.
    if (oylama::rateprefs <= 5.0f) rateui->SetActive(true);
    olmeui->SetActive(true);
    eng::Animator& look = Look();
    SetLook(look, "IsRunning", false);
    SetLook(look, "IsWalking", false);
    SetLook(look, "IsScream", false);
}

void takipsl3::YesTiklama() { ExitDoor::Yes(olmeui, rateui); }

void takipsl3::NoTiklama() { ExitDoor::No(olmeui, rateui); }

void takipsl3::SetLook(eng::Animator& look, const char* parameter, bool on) {
    look.SetBool(parameter, on);
    // The same pose for the renderer, which knows no animator parameters.
    auto* pose = look.object().GetComponent<eng::FigurePose>();
    if (!pose) return;
    // As a string_view the name is compared by its characters, not by its address. Any name other
    // than the two tested sets `screaming`, so a new parameter needs its own case here.
    const std::string_view p = parameter;
    (p == "IsWalking" ? pose->walking : p == "IsRunning" ? pose->running : pose->screaming) = on;
}

eng::Animator& takipsl3::Look() const {
    // A negative choice becomes a huge size_t, so the single comparison below rejects both ends of
    // the range.
    const auto k = static_cast<size_t>(slendermankayt::slenderman_secili);
    if (k < slenderanimators.size()) return *slenderanimators[k];
    return *eng::Ref<eng::Animator>();
}

std::array<const eng::Ref<eng::Transform>*, 6> takipsl3::PatrolPoints() const {
    return {&Target, &Target2, &Target3, &Target4, &Target5, &Target6};
}

float takipsl3::DistanceToPlayer() const {
    return glm::distance(transform().position(), Targetkarakter->position());
}

void takipsl3::Reflect(eng::Reflector<takipsl3>& r) {
    r.field("uyari", &takipsl3::uyari)
        .field("kontroller", &takipsl3::kontroller)
        .field("olmeui", &takipsl3::olmeui)
        .field("karakterkafa", &takipsl3::karakterkafa)
        .field("Kamera", &takipsl3::Kamera)
        .field("sesobj", &takipsl3::sesobj)
        .field("sesobj2", &takipsl3::sesobj2)
        .field("slenderanimators", &takipsl3::slenderanimators)
        .state("timer", &takipsl3::timer)
        .field("newtarget", &takipsl3::newtarget)
        .state("nav", &takipsl3::nav)
        .field("Target", &takipsl3::Target)
        .field("Target2", &takipsl3::Target2)
        .field("Target3", &takipsl3::Target3)
        .field("Target4", &takipsl3::Target4)
        .field("Target5", &takipsl3::Target5)
        .optional()
        .field("Target6", &takipsl3::Target6)
        .optional()
        .field("s", &takipsl3::s)
        .field("Targetkarakter", &takipsl3::Targetkarakter)
        .field("mesafe2", &takipsl3::mesafe2)
        .state("yaklasti", &takipsl3::yaklasti)
        .field("rateui", &takipsl3::rateui)
        .handler("YesTiklama", &takipsl3::YesTiklama)
        .handler("NoTiklama", &takipsl3::NoTiklama);
}

}  // namespace game
