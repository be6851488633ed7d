#pragma once
#include <cstdint>

#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Text;
class AudioSource;
class Collider;
}  // namespace eng

namespace game {
/// Level controller of the first cave: counts the five keys the player walks into, stages the
/// scares tied to two keys and two zones, and runs the finish and death sequences that pay
/// their award and return to the menu. Sits on the player so its trigger contacts reach it.
class keyler2 : public eng::Component {
public:
    eng::Ref<eng::Object> loadingekran;
    /// Keys taken in this level; the exit door opens at exactly 5.
    inline static int32_t anahtarsayilari = 0;
    /// Shown when the key tagged "a1" is taken.
    eng::Ref<eng::Object> anahtar1kupu;
    /// Creature figure of the "anahtarkup" zone, shown for 2 s.
    eng::Ref<eng::Object> anahtarkupuslender;
    /// The player's camera, turned by the look-at scares.
    eng::Ref<eng::Transform> Kamera;
    /// Creature figure of the "anahtardonme" key, shown for 2 s, and where the camera turns.
    eng::Ref<eng::Object> anahtardonmeslender;
    eng::Ref<eng::Transform> anahtardonmeslendertransform;
    /// Creature figure in the door gap ("kapiaralik"), shown for 1.5 s, and where the camera
    /// turns.
    eng::Ref<eng::Object> slenderkapiaralik;
    eng::Ref<eng::Transform> slenderkapiaralikdonme;
    /// Look-at timers of the two scares, seconds: the camera is held while they are ≥ 5.
    float sure = 0;
    float sure2 = 0;
    eng::Ref<eng::AudioSource> anahtarses;
    eng::ClipName anahtar;
    eng::Ref<eng::Text> anahtartext;
    /// Level-end guard: while set, finish and death sequences do nothing.
    bool tiklama = false;
    /// Guard timer, seconds; once run down, `tiklama` is cleared every frame.
    float surenew = 10.0f;
    eng::Ref<eng::Text> kazandipara;
    eng::Ref<eng::Text> oldupara;

    static constexpr float finishAward = 200.0f;
    static constexpr float deathAward = 100.0f;
    /// What the scares set the look-at timers to: the camera is held about 1 s.
    static constexpr float lookAtStart = 6.0f;

    void OnStart();
    void OnFrame();
    void OnTriggerEnter(eng::Collider& other);

    /// Finish screen's continue button.
    void BitirmeOyunTik();
    /// Death screen's continue button.
    void OlmeTik();
    /// The finish sequence (also started by the finish-screen ad 1.5 s after its reward).
    eng::Sequence BitirmeZaman();
    /// The death sequence (also started by the death-screen ad).
    eng::Sequence BitirmeZaman2();
    /// Hide the figures of "anahtarkup", "anahtardonme" and "kapiaralik" again.
    eng::Sequence Varnok();
    eng::Sequence Varnok2();
    eng::Sequence Varnok3();

    static void Reflect(eng::Reflector<keyler2>& r);

private:
    void KeySound();
    /// True when this level end may go ahead; raises the guard so later ones do nothing.
    bool TakeLevelEnd();
};

}  // namespace game
