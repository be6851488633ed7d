/*
 * Stages scares by switching prepared scene objects on and off. OnStart hides them, OnTriggerEnter
 * picks a scare by the volume's tag, and a sequence hides its objects again after a wait. The
 * overlay `gl` is shared by the "jumpanim" and "titreme" scares.
 */
#include "game/enemies/jumpscare.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"

namespace game {

// `karakterkamera` is not touched here, so the scene has to start with it active; the second
// camera stays off until Varnok3.
void jumpscare::OnStart() {
    eng::Time::SetTargetFrameRate(85);
    gl->SetActive(false);
    yaratik3camera->SetActive(false);
    yaratik->SetActive(false);
    yaratik2->SetActive(false);
    yaratik3->SetActive(false);
    yaratik4->SetActive(false);
    yaratik5->SetActive(false);
    ses->SetActive(false);
}

void jumpscare::OnTriggerEnter(eng::Collider& other) {
    eng::Object& volume = other.object();
    // This is a reference into the volume, so no branch reads it after destroying the volume.
    const std::string& tag = volume.tag;
    if (tag == "jump") {
        StartSequence(Varnok());
        // Destroying the volume makes the scare play once; the sequence runs on this component,
        // not on the volume.
        eng::Destroy(volume);
        yaratik->SetActive(true);
    } else if (tag == "jumpanim") {
        StartSequence(Varnok2());
        eng::Destroy(volume);
        yaratik2->SetActive(true);
        gl->SetActive(true);
    } else if (tag == "lookback") {
        StartSequence(Varnok3());
        eng::Destroy(volume);
    } else if (tag == "zararsiz") {
        // This volume is kept, so it hides the creature on every pass; the one that shows it is
        // used up on its first.
        yaratik4->SetActive(false);
    } else if (tag == "zararsizacma") {
        eng::Destroy(volume);
        yaratik4->SetActive(true);
    } else if (tag == "titreme") {
        ses->SetActive(true);
        gl->SetActive(true);
        StartSequence(titremeekran());
        eng::Destroy(volume);
    } else if (tag == "jumpson") {
        StartSequence(Varnok4());
        eng::Destroy(volume);
        yaratik5->SetActive(true);
    }
}

eng::Sequence jumpscare::Varnok() {
    co_await eng::Wait(1.8f);
    yaratik->SetActive(false);
}

eng::Sequence jumpscare::Varnok2() {
    co_await eng::Wait(1.8f);
    yaratik2->SetActive(false);
    // The overlay outlasts the creature: it goes 1.8 + 1.5 = 3.3 s after the trigger.
    co_await eng::Wait(1.5f);
    gl->SetActive(false);
}

// The view switches to the second camera, which sees the creature standing behind the
// player, and comes back.
eng::Sequence jumpscare::Varnok3() {
    karakterkamera->SetActive(false);
    yaratik3camera->SetActive(true);
    yaratik3->SetActive(true);
    co_await eng::Wait(1.8f);
    karakterkamera->SetActive(true);
    yaratik3camera->SetActive(false);
    yaratik3->SetActive(false);
}

eng::Sequence jumpscare::Varnok4() {
    co_await eng::Wait(1.8f);
    yaratik5->SetActive(false);
}

eng::Sequence jumpscare::titremeekran() {
    // Sound and overlay, both switched on by the trigger, end together.
    co_await eng::Wait(6.0f);
    ses->SetActive(false);
    gl->SetActive(false);
}

void jumpscare::Reflect(eng::Reflector<jumpscare>& r) {
    r.field("yaratik", &jumpscare::yaratik)
        .field("gl", &jumpscare::gl)
        .field("yaratik2", &jumpscare::yaratik2)
        .field("yaratik3", &jumpscare::yaratik3)
        .field("yaratik4", &jumpscare::yaratik4)
        .field("yaratik5", &jumpscare::yaratik5)
        .field("ses", &jumpscare::ses)
        .field("karakterkamera", &jumpscare::karakterkamera)
        .field("yaratik3camera", &jumpscare::yaratik3camera);
}

}  // namespace game
