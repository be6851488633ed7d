/*
 * Stages glitch scares from the tags of the volumes entered. OnStart hides the objects involved,
 * OnTriggerEnter shows those of the matching scare, and a sequence hides them after a fixed wait.
 * The distorted view and its sound are shared by both glitches, while the creature model of the
 * second is cleared by another volume.
 */
#include "game/enemies/sl1.h"

#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"

namespace game {

void sl1::OnStart() {
    eng::Time::SetTargetFrameRate(85);
    hepacikolanmodelses->SetActive(false);
    slender1->SetActive(false);
    uzunyrtk->SetActive(false);
    glitchkamera->SetActive(false);
    glitchses->SetActive(false);
    slendermanmodelhepacikolan->SetActive(false);
}

void sl1::OnTriggerEnter(eng::Collider& other) {
    eng::Object& volume = other.object();
    const std::string& tag = volume.tag;
    if (tag == "scare1") {
        StartSequence(Varnok());
        // The volume is used up, so the scare plays once.
        eng::Destroy(volume);
        slender1->SetActive(true);
    } else if (tag == "glitch1") {
        StartSequence(gl1());
        eng::Destroy(volume);
        glitchses->SetActive(true);
        glitchkamera->SetActive(true);
    } else if (tag == "glitch2") {
        StartSequence(gl2());
        eng::Destroy(volume);
        glitchses->SetActive(true);
        glitchkamera->SetActive(true);
        // gl2 leaves this model standing when the view clears after 2.5 s; "glitchcik" or uzuns
        // hides it.
        slendermanmodelhepacikolan->SetActive(true);
    } else if (tag == "glitchcik") {
        // Ends whichever glitch is showing without waiting for its sequence. The volume is kept,
        // so it works on each pass, and with nothing showing it changes nothing.
        glitchkamera->SetActive(false);
        glitchses->SetActive(false);
        slendermanmodelhepacikolan->SetActive(false);
    } else if (tag == "uzun") {
        eng::Destroy(volume);
        StartSequence(uzuns());
        hepacikolanmodelses->SetActive(true);
        uzunyrtk->SetActive(true);
    }
}

eng::Sequence sl1::Varnok() {
    co_await eng::Wait(1.5f);
    slender1->SetActive(false);
}

eng::Sequence sl1::gl1() {
    co_await eng::Wait(2.5f);
    glitchkamera->SetActive(false);
    glitchses->SetActive(false);
}

// The creature model shown with this glitch outlasts it.
eng::Sequence sl1::gl2() {
    co_await eng::Wait(2.5f);
    glitchkamera->SetActive(false);
    glitchses->SetActive(false);
}

// The sound object stays shown.
eng::Sequence sl1::uzuns() {
    // The tall creature shows for just 0.6 s, and the model left by the second glitch goes with
    // it.
    co_await eng::Wait(0.6f);
    uzunyrtk->SetActive(false);
    slendermanmodelhepacikolan->SetActive(false);
}

void sl1::Reflect(eng::Reflector<sl1>& r) {
    r.field("slender1", &sl1::slender1)
        .field("glitchkamera", &sl1::glitchkamera)
        .field("glitchses", &sl1::glitchses)
        .field("uzunyrtk", &sl1::uzunyrtk)
        .field("hepacikolanmodelses", &sl1::hepacikolanmodelses)
        .field("slendermanmodelhepacikolan", &sl1::slendermanmodelhepacikolan);
}

}  // namespace game
