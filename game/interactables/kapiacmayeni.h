#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class AudioSource;
}  // namespace eng

namespace game {

/// A swinging door that opens and closes on alternate taps. While open its own box collider
/// is a trigger, so the player walks through the doorway.
class kapiacmayeni : public eng::Component {
public:
    /// The door's own source, fetched at start.
    eng::Ref<eng::AudioSource> kapises;
    eng::ClipName levo;
    /// The door leaf, which carries the open and close clips.
    eng::Ref<eng::Object> doorwood;
    /// The door is open.
    bool tiklama = false;

    void OnStart();
    void OnTap();

    static void Reflect(eng::Reflector<kapiacmayeni>& r);
};

}  // namespace game
