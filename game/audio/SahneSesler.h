#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect.h"

namespace eng {
class AudioSource;
}  // namespace eng

namespace game {

/// The scene's sound service: its music, and one source for the cursed rooms' cues.
class SahneSesler : public eng::Component {
public:
    /// The live service of the current scene.
    inline static eng::Ref<SahneSesler> instance;
    eng::Ref<eng::AudioSource> Muzik;
    /// Plays the one-shot cues; cues played back to back overlap.
    eng::Ref<eng::AudioSource> AnaSes;
    /// Cursed sounds of rooms one and two.
    eng::ClipName Oda1LanetSes;
    eng::ClipName Oda2LanetSes;
    /// The camera-shake sound.
    eng::ClipName ShakeSes;

    void OnLoad();

    void Oda1Ses();
    void Oda2Ses();
    void MuzikKapama();
    /// Starts the music again from its beginning.
    void MuzikAc();

    static void Reflect(eng::Reflector<SahneSesler>& r);
};

}  // namespace game
