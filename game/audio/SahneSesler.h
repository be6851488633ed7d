#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class AudioSource;
}

namespace game {

/// The scene's sound service: its music, which scares stop and restart, and the cursed-room
/// cues they play on one main source. Reached through `instance`; applies no volume setting
/// of its own (the scene's sound bank does).
class SahneSesler : public eng::Component {
public:
    /// The live service of the current scene.
    inline static eng::Ref<SahneSesler> instance;
    eng::Ref<eng::AudioSource> Muzik;
    eng::Ref<eng::AudioSource> AnaSes;
    eng::ClipName Oda1LanetSes;
    eng::ClipName Oda2LanetSes;
    /// The camera-shake sound, read by the shake device.
    eng::ClipName ShakeSes;

    void OnLoad();

    /// Cursed sound 1, over whatever plays.
    void Oda1Ses();
    /// Cursed sound 2, over whatever plays.
    void Oda2Ses();
    void MuzikKapama();
    /// The music again from its beginning.
    void MuzikAc();

    static void Reflect(eng::Reflector<SahneSesler>& r);
};

}  // namespace game
