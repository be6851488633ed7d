#pragma once
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Collider;
}

namespace game {

/// Jump scares staged by the trigger volumes the player walks into, chosen by the volume's
/// tag: a creature flashing up, a glitch, the creature standing behind the player seen
/// through a second camera, a harmless creature, a shaking screen. Sits on the player.
class jumpscare : public eng::Component {
public:
    eng::Ref<eng::Object> yaratik;
    /// Glitch overlay.
    eng::Ref<eng::Object> gl;
    eng::Ref<eng::Object> yaratik2;
    /// The creature behind the player, seen through `yaratik3camera`.
    eng::Ref<eng::Object> yaratik3;
    /// Harmless: shown and hidden by volumes as often as the player passes.
    eng::Ref<eng::Object> yaratik4;
    eng::Ref<eng::Object> yaratik5;
    /// Sound object of the shake.
    eng::Ref<eng::Object> ses;
    eng::Ref<eng::Object> karakterkamera;
    eng::Ref<eng::Object> yaratik3camera;

    void OnStart();
    void OnTriggerEnter(eng::Collider& other);

    static void Reflect(eng::Reflector<jumpscare>& r);

private:
    eng::Sequence Varnok();
    eng::Sequence Varnok2();
    eng::Sequence Varnok3();
    eng::Sequence Varnok4();
    eng::Sequence titremeekran();
};

}  // namespace game
