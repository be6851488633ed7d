/*
 * Counts a timer down and, when it runs out, starts a flicker sequence that itself draws the next
 * delay, so the cycle keeps going from the first delay drawn at scene start.
 */
#include "game/player/flashlightoff.h"

#include "engine/anim/animation.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/reflect.h"

namespace game {
// The integer upper bound is exclusive, so 49 is the longest delay.
float flashlightoff::NextDelay() { return static_cast<float>(eng::Random::Range(20, 50)); }

void flashlightoff::OnStart() {
    flashlightAudio->SetActive(false);
    timer = NextDelay();
}

void flashlightoff::OnFrame() {
    timer -= eng::Time::delta();
    if (timer <= 0) StartSequence(Flicker());
}

eng::Sequence flashlightoff::Flicker() {
    flashlightAudio->SetActive(true);
    if (auto* anim = flashlight ? flashlight->GetComponent<eng::Animation>() : nullptr)
        anim->Play();
    // Refilled in the same frame, so one expiry starts one flicker.
    timer = NextDelay();
    // The shortest delay, 20 s, outlasts this wait, so the end of one flicker cannot cut off the
    // sound of the next.
    co_await eng::Wait(3.0f);
    flashlightAudio->SetActive(false);
}

void flashlightoff::Reflect(eng::Reflector<flashlightoff>& r) {
    r.field("flashlight", &flashlightoff::flashlight)
        .field("flashlightAudio", &flashlightoff::flashlightAudio)
        .state("timer", &flashlightoff::timer);
}

}  // namespace game
