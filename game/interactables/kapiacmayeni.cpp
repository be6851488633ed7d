/*
 * Toggles a door on each tap: a sound, the clip for the coming state and the collider's trigger
 * flag, with `tiklama` remembering the state between taps.
 */
#include "game/interactables/kapiacmayeni.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/reflect.h"

namespace game {

void kapiacmayeni::OnStart() {
    kapises = object().GetComponent<eng::AudioSource>();
    tiklama = false;
}

void kapiacmayeni::OnTap() {
    kapises->PlayOneShot(levo);
    eng::Ref<eng::Animation>(doorwood->GetComponent<eng::Animation>())
        ->Play(tiklama ? "NewDoor1_Close" : "NewDoor1_Open");
    // Both this and the clip choice read the state before the tap, so the flip must stay last. On
    // the first tap `tiklama` is false and the collider becomes a trigger.
    eng::Ref<eng::BoxCollider>(object().GetComponent<eng::BoxCollider>())->isTrigger = !tiklama;
    tiklama = !tiklama;
}

void kapiacmayeni::Reflect(eng::Reflector<kapiacmayeni>& r) {
    r.state("kapises", &kapiacmayeni::kapises)
        .field("levo", &kapiacmayeni::levo)
        .field("doorwood", &kapiacmayeni::doorwood)
        .state("tiklama", &kapiacmayeni::tiklama);
}

}  // namespace game
