/*
 * Gives the player a timed burst of speed: Press sets the fast speed, starts the sequence that
 * lowers it and arms the cooldown, which the owning component must run down by calling Countdown
 * every frame.
 */
#include "game/player/kosma.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/reflect.h"
#include "engine/ui/image.h"
#include "game/player/FirstPersonController.h"

namespace game {

void Sprint::Press(eng::Component& owner, const SprintRow& row) {
    if (kosmasure > 0) return;
    SetForwardSpeed(row.sprintSpeed);
    owner.StartSequence(KosmaKapat(row));
    kosmasure = cooldown;
    kosmaimg->SetFillAmount(1.0f);
}

// Takes the row by value: the sequence outlives Press, whose row may be a temporary.
eng::Sequence Sprint::KosmaKapat(SprintRow row) {
    co_await eng::Wait(burst);
    SetForwardSpeed(row.afterSpeed);
}

void Sprint::Countdown() {
    if (kosmasure <= 0) return;
    kosmasure -= eng::Time::delta();
    // Drains in step with kosmasure: 10 s after a press the fill is 1 - 10/40 = 0.75.
    kosmaimg->SetFillAmount(kosmaimg->fillAmount() - eng::Time::delta() / cooldown);
}

void Sprint::SetForwardSpeed(float speed) {
    // Through an empty `karakter` this logs the field and finds nothing.
    auto* controller = karakter->GetComponent<FirstPersonController>();
    if (!controller) {
        if (karakter)
            eng::Log::Error("sprint: ", karakter->path(), " has no FirstPersonController");
        return;
    }
    controller->ForwardSpeed = speed;
}

void kosma::OnStart() { kosmasure = 0; }

void kosma::OnFrame() { Countdown(); }

void kosma::KosmaTikla() { Press(*this, row()); }

void kosma::Reflect(eng::Reflector<kosma>& r, SprintRow&) {
    ReflectFields(r, false);
    r.handler("KosmaTikla", &kosma::KosmaTikla);
}

}  // namespace game
