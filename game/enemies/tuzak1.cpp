/*
 * Reacts to the tagged volumes its object enters. OnTriggerEnter picks the branch by tag, starts
 * that trap's effect and destroys the volume. The flashlight trap and the two flash traps also
 * start a timed sequence, which ends the effect one second later. Both flash objects start hidden,
 * and tuzaksure hides them again.
 */
#include "game/enemies/tuzak1.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"
#include "game/player/FenerSc.h"

namespace game {

void tuzak1::OnStart() {
    tuzak3->SetActive(false);
    tuzak4->SetActive(false);
}

void tuzak1::OnTriggerEnter(eng::Collider& other) {
    eng::Object& volume = other.object();
    const std::string& tag = volume.tag;
    if (tag == "tuzak1") {
        ses->PlayOneShot(kapises);
        sandalyeler->Play("tuzak");
        eng::Destroy(volume);
    } else if (tag == "tuzak2") {
        // The clip starts now and Fenerisik clears the flag a second later, so the flicker is seen
        // before the light state changes.
        fenerisik->Play("fenerisik");
        eng::Destroy(volume);
        StartSequence(Fenerisik());
    } else if (tag == "tuzak3") {
        tuzak3->SetActive(true);
        eng::Destroy(volume);
        StartSequence(tuzaksure());
    } else if (tag == "tuzak4") {
        tuzak4->SetActive(true);
        eng::Destroy(volume);
        StartSequence(tuzaksure());
    }
}

// Out whatever the player did in that second; the light switch brings it back.
eng::Sequence tuzak1::Fenerisik() {
    co_await eng::Wait(1.0f);
    // Writes a static flag of FenerSc, so no reference to that component is needed here.
    FenerSc::flashlightbool = false;
}

// Either trap's second ends both flashes.
eng::Sequence tuzak1::tuzaksure() {
    co_await eng::Wait(1.0f);
    tuzak3->SetActive(false);
    tuzak4->SetActive(false);
}

void tuzak1::Reflect(eng::Reflector<tuzak1>& r) {
    r.field("tuzak4", &tuzak1::tuzak4)
        .field("tuzak3", &tuzak1::tuzak3)
        .field("sandalyeler", &tuzak1::sandalyeler)
        .field("fenerisik", &tuzak1::fenerisik)
        .field("ses", &tuzak1::ses)
        .field("kapises", &tuzak1::kapises);
}

}  // namespace game
