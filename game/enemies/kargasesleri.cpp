/*
 * Plays a recurring burst of crow sounds: OnFrame counts `timer` down and starts Duzenle, which
 * draws the next interval itself.
 */
#include "game/enemies/kargasesleri.h"

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/reflect.h"

namespace game {
namespace {
float NextBurst() { return static_cast<float>(eng::Random::Range(25, 50)); }
}  // namespace

void kargasesleri::OnStart() {
    Kargasesler->SetActive(false);
    timer = NextBurst();
}

void kargasesleri::OnFrame() {
    timer -= eng::Time::delta();
    if (timer <= 0) StartSequence(Duzenle());
}

eng::Sequence kargasesleri::Duzenle() {
    Kargasesler->SetActive(true);
    // Drawn before the wait: otherwise `timer` would stay at or below zero and OnFrame would start
    // another burst every frame. The shortest interval, 25 s, leaves 17 s of silence after the 8 s
    // burst.
    timer = NextBurst();
    co_await eng::Wait(8.0f);
    Kargasesler->SetActive(false);
}

void kargasesleri::Reflect(eng::Reflector<kargasesleri>& r) {
    r.field("Kargasesler", &kargasesleri::Kargasesler).state("timer", &kargasesleri::timer);
}

}  // namespace game
