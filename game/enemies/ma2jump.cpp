/*
 * Runs the scares and key pick-ups of a level from the tags of the volumes entered. OnTriggerEnter
 * shows an object, starts a sequence that hides it later and, for some scares, loads one of four
 * countdowns. OnFrame passes each countdown with its target to Lock, which turns the camera while
 * the value is at least 5. Key pick-ups add to a counter kept in `ma2key`, outside this component.
 */
#include "game/enemies/ma2jump.h"

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"
#include "game/interactables/ma2key.h"

namespace game {
namespace {
// A lock set to this holds the camera 1 s; to `longHold`, 1.5 s.
constexpr float shortHold = 6.0f;
constexpr float longHold = 6.5f;

// The reference is taken by value, so the sequence keeps its own copy across the wait.
eng::Sequence HideLater(eng::Ref<eng::Object> o, float seconds) {
    co_await eng::Wait(seconds);
    o->SetActive(false);
}
}  // namespace

void ma2jump::OnStart() {
    eng::Time::SetTargetFrameRate(85);
    // Zero is below the threshold of 5, so no lock holds the camera at the start.
    sure = sure2 = sure3 = sure4 = 0;
    for (auto* o : {&slender1, &slender2, &slender3, &slender4, &slender5, &slender6_1,
                    &jump3_tugla, &glitch1})
        (*o)->SetActive(false);
}

// Later locks win a frame both hold: they turn the camera last.
void ma2jump::OnFrame() {
    Lock(sure, slender2transform);
    Lock(sure2, slender3transform);
    Lock(sure3, slender4transform);
    Lock(sure4, slender6transform);
}

// Works on the caller's countdown in place. The test comes before the subtraction, so a value of
// exactly 5 still holds one more frame; after that it rests just below 5 until a trigger loads it
// again.
void ma2jump::Lock(float& countdown, const eng::Ref<eng::Transform>& target) {
    if (countdown < 5.0f) return;
    countdown -= eng::Time::delta();
    Kamera->LookAt(target->position());
}

void ma2jump::OnTriggerEnter(eng::Collider& other) {
    eng::Object& volume = other.object();
    const std::string& tag = volume.tag;
    if (tag == "anahtar") {
        ma2key::anahtarsayilari += 1;
        anahtarses->PlayOneShot(anahtar);
        // Removing the volume keeps one key from being counted twice.
        eng::Destroy(volume);
    } else if (tag == "jump1") {
        slender1->SetActive(true);
        eng::Destroy(volume);
        StartSequence(Varnok());
    } else if (tag == "anahtarjump") {
        // This key counts like a plain one, but also brings a creature and the short camera hold.
        ma2key::anahtarsayilari += 1;
        anahtarses->PlayOneShot(anahtar);
        slender2->SetActive(true);
        eng::Destroy(volume);
        StartSequence(Varnok2());
        // The creature is hidden after 2 s, so it stays in place for 1 s once the camera is free;
        // with `longHold` that is 0.5 s.
        sure = shortHold;
    } else if (tag == "jump3") {
        // No sequence is started here, as nothing has to be hidden again.
        eng::Destroy(volume);
        jump3_tugla->SetActive(true);
        anahtarses->PlayOneShot(tugla);
    } else if (tag == "jump4") {
        slender3->SetActive(true);
        eng::Destroy(volume);
        StartSequence(Varnok3());
        sure2 = longHold;
    } else if (tag == "ma2glitch") {
        anahtarses->PlayOneShot(glitchses);
        // The same overlay serves "jump6acma"; here Varnok4 takes it away after 6 s.
        glitch1->SetActive(true);
        eng::Destroy(volume);
        StartSequence(Varnok4());
    } else if (tag == "jump5") {
        slender4->SetActive(true);
        eng::Destroy(volume);
        StartSequence(Varnok5());
        sure3 = longHold;
    } else if (tag == "jump6acma") {
        anahtarses->PlayOneShot(glitchses);
        glitch1->SetActive(true);
        eng::Destroy(volume);
        StartSequence(Varnok6());
    } else if (tag == "jump6kapama") {
        // This volume is not destroyed and may be entered again; hiding objects that are already
        // hidden changes nothing.
        glitch1->SetActive(false);
        slender5->SetActive(false);
    } else if (tag == "jump7") {
        slender6_1->SetActive(true);
        StartSequence(Varnok7());
        sure4 = longHold;
        eng::Destroy(volume);
    }
}

// The one-step scares are not coroutines themselves: they hand back the sequence made by
// HideLater, which StartSequence then runs.
eng::Sequence ma2jump::Varnok() { return HideLater(slender1, 2.0f); }
eng::Sequence ma2jump::Varnok2() { return HideLater(slender2, 2.0f); }
eng::Sequence ma2jump::Varnok3() { return HideLater(slender3, 2.0f); }
eng::Sequence ma2jump::Varnok4() { return HideLater(glitch1, 6.0f); }
eng::Sequence ma2jump::Varnok5() { return HideLater(slender4, 2.0f); }

// The glitch stays until a "jump6kapama" volume; the creature comes and goes inside it.
eng::Sequence ma2jump::Varnok6() {
    // The creature appears 0.85 s into the glitch and is gone at 0.85 + 1.7 = 2.55 s.
    co_await eng::Wait(0.85f);
    slender5->SetActive(true);
    co_await eng::Wait(1.7f);
    slender5->SetActive(false);
}

eng::Sequence ma2jump::Varnok7() { return HideLater(slender6_1, 2.0f); }

void ma2jump::Reflect(eng::Reflector<ma2jump>& r) {
    r.field("slender1", &ma2jump::slender1)
        .field("slender2", &ma2jump::slender2)
        .field("slender3", &ma2jump::slender3)
        .field("slender4", &ma2jump::slender4)
        .field("slender5", &ma2jump::slender5)
        .field("slender6_1", &ma2jump::slender6_1)
        .field("jump3_tugla", &ma2jump::jump3_tugla)
        .field("slender2transform", &ma2jump::slender2transform)
        .field("slender3transform", &ma2jump::slender3transform)
        .field("slender4transform", &ma2jump::slender4transform)
        .field("slender6transform", &ma2jump::slender6transform)
        .field("glitch1", &ma2jump::glitch1)
        .field("Kamera", &ma2jump::Kamera)
        .state("sure", &ma2jump::sure)
        .state("sure2", &ma2jump::sure2)
        .state("sure3", &ma2jump::sure3)
        .state("sure4", &ma2jump::sure4)
        .field("anahtarses", &ma2jump::anahtarses)
        .field("anahtar", &ma2jump::anahtar)
        .field("tugla", &ma2jump::tugla)
        .field("glitchses", &ma2jump::glitchses);
}

}  // namespace game
