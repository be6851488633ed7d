#pragma once
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class AudioSource;
class Collider;
}  // namespace eng

namespace game {

/// The second cave's jump scares and key pick-ups, by the tag of the volume the player walks
/// into. Some scares hold the camera on the creature for a moment (the look-at locks `sure`…
/// `sure4`); the keys count towards the cave's five. Sits on the player.
class ma2jump : public eng::Component {
public:
    eng::Ref<eng::Object> slender1, slender2, slender3, slender4, slender5;
    eng::Ref<eng::Object> slender6_1;
    /// The falling brick; it stays once fallen.
    eng::Ref<eng::Object> jump3_tugla;
    /// What the camera is held on.
    eng::Ref<eng::Transform> slender2transform, slender3transform, slender4transform,
        slender6transform;
    eng::Ref<eng::Object> glitch1;
    eng::Ref<eng::Transform> Kamera;
    /// Look-at countdowns, seconds: the camera is held while one is 5 or more.
    float sure = 0, sure2 = 0, sure3 = 0, sure4 = 0;
    eng::Ref<eng::AudioSource> anahtarses;
    eng::ClipName anahtar;
    eng::ClipName tugla;
    eng::ClipName glitchses;

    void OnStart();
    void OnFrame();
    void OnTriggerEnter(eng::Collider& other);

    static void Reflect(eng::Reflector<ma2jump>& r);

private:
    void Lock(float& countdown, const eng::Ref<eng::Transform>& target);
    eng::Sequence Varnok();
    eng::Sequence Varnok2();
    eng::Sequence Varnok3();
    eng::Sequence Varnok4();
    eng::Sequence Varnok5();
    eng::Sequence Varnok6();
    eng::Sequence Varnok7();
};

}  // namespace game
