/*
 * Counts keys, stages scares from trigger contacts and pays out the level's end. The tag of the
 * touched object picks the response: a scare shows a figure, starts a sequence that hides it again
 * and, in two cases, sets a timer by which `OnFrame` holds the camera on a target. Both end
 * sequences pass through `TakeLevelEnd`, whose flag lets one award through while `OnFrame` runs
 * the guard timer down.
 */
#include "game/levels/keyler2.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/scene/reflect.h"
#include "engine/ui/text.h"
#include "game/levels/LevelEnd.h"
#include "game/progress/coinSistem.h"

namespace game {
void keyler2::OnStart() {
    // The counter is static and outlives the scene; without this reset a new run would begin with
    // the keys of the last one.
    anahtarsayilari = 0;
    loadingekran->SetActive(false);
    tiklama = false;
    surenew = 10.0f;
    sure = 0;
    sure2 = 0;
    coinSistem::Yuklecoin();
    anahtar1kupu->SetActive(false);
    anahtarkupuslender->SetActive(false);
    anahtardonmeslender->SetActive(false);
    slenderkapiaralik->SetActive(false);
    // These are display texts only. The sums paid come from `finishAward` and `deathAward`, so a
    // changed award must be changed here too.
    kazandipara->text = "200";
    oldupara->text = "100";
}

void keyler2::OnFrame() {
    const float dt = eng::Time::delta();
    if (surenew >= 0) surenew -= dt;
    if (surenew <= 0) tiklama = false;
    anahtartext->text = std::to_string(anahtarsayilari) + " / 5";
    // Each timer starts at 6 and stops just under 5, so a look-at holds for about 1 s.
    if (sure >= 5.0f) {
        sure -= dt;
        Kamera->LookAt(anahtardonmeslendertransform->position());
    }
    // Handled after the first timer, so while both are running the camera ends the frame facing
    // this target.
    if (sure2 >= 5.0f) {
        sure2 -= dt;
        Kamera->LookAt(slenderkapiaralikdonme->position());
    }
}

void keyler2::OnTriggerEnter(eng::Collider& other) {
    eng::Object& hit = other.object();
    if (hit.tag == "a1") {
        KeySound();
        anahtarsayilari += 1;
        // Destroyed on contact so that walking over the same spot later cannot count the key
        // again.
        eng::Destroy(hit);
        // Unlike the three figures, this object has no sequence here that hides it again.
        anahtar1kupu->SetActive(true);
    } else if (hit.tag == "anahtarkup") {
        // This tag marks a scare without a key: no sound, no count and no camera turn.
        eng::Destroy(hit);
        StartSequence(Varnok());
        anahtarkupuslender->SetActive(true);
    } else if (hit.tag == "anahtardonme") {
        KeySound();
        anahtarsayilari += 1;
        eng::Destroy(hit);
        // Starting this before the figure is shown works because the sequence waits 2 s before
        // hiding it. That outlasts the camera hold of about 1 s, so the figure is still there when
        // the camera is released.
        StartSequence(Varnok2());
        anahtardonmeslender->SetActive(true);
        sure = lookAtStart;
    } else if (hit.tag == "kapiaralik") {
        eng::Destroy(hit);
        StartSequence(Varnok3());
        slenderkapiaralik->SetActive(true);
        sure2 = lookAtStart;
    } else if (hit.tag == "anahtar") {
        KeySound();
        eng::Destroy(hit);
        anahtarsayilari += 1;
    }
}

void keyler2::KeySound() { anahtarses->PlayOneShot(anahtar); }

eng::Sequence keyler2::Varnok() {
    co_await eng::Wait(2.0f);
    anahtarkupuslender->SetActive(false);
}

eng::Sequence keyler2::Varnok2() {
    co_await eng::Wait(2.0f);
    anahtardonmeslender->SetActive(false);
}

eng::Sequence keyler2::Varnok3() {
    // Shorter than the other two waits, yet still longer than the camera hold set off by the same
    // contact.
    co_await eng::Wait(1.5f);
    slenderkapiaralik->SetActive(false);
}

void keyler2::BitirmeOyunTik() { StartSequence(BitirmeZaman()); }

void keyler2::OlmeTik() { StartSequence(BitirmeZaman2()); }

bool keyler2::TakeLevelEnd() {
    // Raised before the award, not after the wait, and by the death too: a second tap during
    // the wait would otherwise pay the level end again.
    if (tiklama) return false;
    tiklama = true;
    // Without a fresh 10 s, a timer that had already run down would make the next `OnFrame` clear
    // the flag just raised. Ten seconds also outlasts the 1.5 s wait before the menu loads.
    surenew = 10.0f;
    return true;
}

eng::Sequence keyler2::BitirmeZaman() {
    // The guard is taken while the arguments are evaluated, before the payment sequence begins.
    // When it is refused, the sequence receives false and ends without paying or loading anything.
    return PayAndReturnToMenu(TakeLevelEnd(), finishAward, loadingekran);
}

eng::Sequence keyler2::BitirmeZaman2() {
    return PayAndReturnToMenu(TakeLevelEnd(), deathAward, loadingekran);
}

void keyler2::Reflect(eng::Reflector<keyler2>& r) {
    r.field("loadingekran", &keyler2::loadingekran)
        .statics("anahtarsayilari", &keyler2::anahtarsayilari)
        .field("anahtar1kupu", &keyler2::anahtar1kupu)
        .field("anahtarkupuslender", &keyler2::anahtarkupuslender)
        .field("Kamera", &keyler2::Kamera)
        .field("anahtardonmeslender", &keyler2::anahtardonmeslender)
        .field("anahtardonmeslendertransform", &keyler2::anahtardonmeslendertransform)
        .field("slenderkapiaralik", &keyler2::slenderkapiaralik)
        .field("slenderkapiaralikdonme", &keyler2::slenderkapiaralikdonme)
        .state("sure", &keyler2::sure)
        .state("sure2", &keyler2::sure2)
        .field("anahtarses", &keyler2::anahtarses)
        .field("anahtar", &keyler2::anahtar)
        .field("anahtartext", &keyler2::anahtartext)
        .state("tiklama", &keyler2::tiklama)
        .state("surenew", &keyler2::surenew)
        .field("kazandipara", &keyler2::kazandipara)
        .field("oldupara", &keyler2::oldupara)
        .handler("BitirmeOyunTik", &keyler2::BitirmeOyunTik)
        .handler("OlmeTik", &keyler2::OlmeTik)
        .handler("BitirmeZaman", &keyler2::BitirmeZaman)
        .handler("BitirmeZaman2", &keyler2::BitirmeZaman2)
        .handler("Varnok", &keyler2::Varnok)
        .handler("Varnok2", &keyler2::Varnok2)
        .handler("Varnok3", &keyler2::Varnok3);
}

}  // namespace game
