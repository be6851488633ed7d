#include "game/interactables/OneWayDoor.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/reflect.h"

namespace game {

void OneWayDoor::OnStart() {
    kapises = object().GetComponent<eng::AudioSource>();
    tiklama = 0;
}

void OneWayDoor::OnTap() {
    if (tiklama != 0) return;
    kapises->PlayOneShot(levo);
    eng::Ref<eng::Animation>(object().GetComponent<eng::Animation>())->Play(row().clip);
    tiklama = 1;
}

void OneWayDoor::Reflect(eng::Reflector<OneWayDoor>& r, OneWayDoorRow&) {
    r.state("kapises", &OneWayDoor::kapises)
        .field("levo", &OneWayDoor::levo)
        .state("tiklama", &OneWayDoor::tiklama);
}

void OneWayDoor::RegisterAll() {
    auto& r = eng::Registry::Get();
    r.RegisterFamily<OneWayDoor>("kapikodu", {"k1"});
    for (int n = 2; n <= 10; ++n) {
        // The sixth door's clip was named after the door, not numbered.
        // (Appended, not "k" + …: GCC 12 warns of an impossible copy size in release builds.)
        const std::string clip = n == 6 ? "kapi6" : std::string("k").append(std::to_string(n));
        r.RegisterFamily<OneWayDoor>("kapi" + std::to_string(n), {clip});
    }
    for (int n = 1; n <= 8; ++n)
        r.RegisterFamily<OneWayDoor>("ma2kapi" + std::to_string(n), {"ma2k" + std::to_string(n)});
}

}  // namespace game
