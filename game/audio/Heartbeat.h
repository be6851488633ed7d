#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class AudioSource;
class Transform;
}  // namespace eng

namespace game {

/// The player's heartbeat: silent while the creature is far, beating faster and louder the
/// nearer it comes.
class Heartbeat : public eng::Component {
public:
    /// Plays the beats, on the player.
    eng::Ref<eng::AudioSource> kaynak;
    /// The creature it listens for; unset: the nearest one carrying the creature's sounds
    /// (CreatureSounds).
    eng::Ref<eng::Transform> yaratik;
    eng::ClipName atis{"heartbeat"};
    float uzak = 25.0f;    ///< metres; no beat beyond
    float yakin = 3.0f;    ///< metres; the fastest beat at or inside
    float yavas = 60.0f;   ///< beats a minute at `uzak`
    float hizli = 160.0f;  ///< beats a minute at `yakin`

    /// Beats a minute now; 0 while silent.
    float nabiz = 0.0f;
    /// Seconds to the next beat.
    float sonraki = 0.0f;

    void OnFrame();

    static void Reflect(eng::Reflector<Heartbeat>& r);

private:
    float NearestCreature() const;
};

}  // namespace game
