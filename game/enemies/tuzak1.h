#pragma once
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Animation;
class AudioSource;
class Collider;
}  // namespace eng

namespace game {

/// Traps on the player's path, by the tag of the volume walked into: chairs moving to a door
/// sound, the flashlight flickering and going out, two scare objects flashing up for a
/// second. Each volume fires once. Sits on the player.
class tuzak1 : public eng::Component {
public:
    eng::Ref<eng::Object> tuzak4;
    eng::Ref<eng::Object> tuzak3;
    /// The chairs, with their clip "tuzak".
    eng::Ref<eng::Animation> sandalyeler;
    /// The flashlight's light, with its clip "fenerisik".
    eng::Ref<eng::Animation> fenerisik;
    eng::Ref<eng::AudioSource> ses;
    eng::ClipName kapises;

    void OnStart();
    void OnTriggerEnter(eng::Collider& other);

    static void Reflect(eng::Reflector<tuzak1>& r);

private:
    eng::Sequence Fenerisik();
    eng::Sequence tuzaksure();
};

}  // namespace game
