/*
 * Spends one key from the shared `anahtarh3::anahtar` count to open a padlock, once per padlock.
 * The object's tag doubles as the name of the clip to play, and `tiklama` going from 0 to 1 shuts
 * out later taps.
 */
#include "game/interactables/locked.h"

#include <array>
#include <string_view>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/reflect.h"
#include "game/interactables/anahtarh3.h"

namespace game {
namespace {
constexpr std::array<std::string_view, 6> padlockTags{"asmakilit",  "asmakilit2", "asmakilit3",
                                                      "asmakilit4", "asmakilit5", "asmakilit6"};
}  // namespace

void locked::OnStart() {
    kapises = object().GetComponent<eng::AudioSource>();
    tiklama = 0;
}

void locked::OnTap() {
    // Tested before anything changes, so a tap without a key has no effect and this method cannot
    // take the count below zero.
    if (tiklama != 0 || anahtarh3::anahtar <= 0) return;
    for (std::string_view tag : padlockTags) {
        if (object().tag != tag) continue;
        eng::Ref<eng::Animation>(object().GetComponent<eng::Animation>())->Play(std::string(tag));
        break;
    }
    anahtarh3::anahtar -= 1;
    kapises->PlayOneShot(levo);
    // Without its collider the opened padlock no longer takes taps.
    if (auto* box = object().GetComponent<eng::BoxCollider>()) eng::Destroy(*box);
    // Still needed where there was no box collider to remove: the flag alone then refuses further
    // taps.
    tiklama = 1;
}

void locked::Reflect(eng::Reflector<locked>& r) {
    r.state("kapises", &locked::kapises)
        .field("levo", &locked::levo)
        .state("tiklama", &locked::tiklama);
}

}  // namespace game
