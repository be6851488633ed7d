/*
 * Shakes its object at random intervals: a countdown runs in OnFrame, and when it drops below zero
 * the shake fires and a new wait is drawn. The sound comes from a source created at start, playing
 * the clip held by SahneSesler.
 */
#include "game/enemies/ShakeAnimation.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/scene/reflect.h"
#include "game/audio/SahneSesler.h"

namespace game {

void ShakeAnimation::OnStart() {
    SesOlustur();
    RastgeleTimer();
}

void ShakeAnimation::OnFrame() {
    timer -= eng::Time::delta();
    if (timer < 0) {
        Shake();
        RastgeleTimer();
    }
}

// Needs `SahneSesler::instance` to be set already. Each call adds another source, and `SesAna`
// then refers to the newest.
void ShakeAnimation::SesOlustur() {
    auto& source = object().AddComponent<eng::AudioSource>();
    source.rolloff = "linear";
    source.minDistance = 1.0f;
    source.maxDistance = 8.0f;
    source.spatialBlend = 1.0f;
    SesAna = &source;
    Shakeses = SahneSesler::instance->ShakeSes;
}

void ShakeAnimation::Shake() {
    // Without an animator the shake is logged as an error, but its sound still plays.
    if (auto* animator = object().GetComponent<eng::Animator>())
        animator->SetTrigger("shake");
    else
        eng::Log::Error(object().path(), ": ShakeAnimation: no Animator to shake");
    SesAna->PlayOneShot(Shakeses);
}

// The upper bound is exclusive, so the longest wait is 49 s.
void ShakeAnimation::RastgeleTimer() { timer = static_cast<float>(eng::Random::Range(18, 50)); }

void ShakeAnimation::Reflect(eng::Reflector<ShakeAnimation>& r) {
    r.state("SesAna", &ShakeAnimation::SesAna)
        .state("Shakeses", &ShakeAnimation::Shakeses)
        .state("timer", &ShakeAnimation::timer)
        .handler("SesOlustur", &ShakeAnimation::SesOlustur)
        .handler("Shake", &ShakeAnimation::Shake)
        .handler("RastgeleTimer", &ShakeAnimation::RastgeleTimer);
}

}  // namespace game
