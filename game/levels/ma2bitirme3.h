#pragma once

#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class AudioSource;
class Text;
}  // namespace eng

namespace game {
/// The second cave's exit door and level controller: a tap with the five keys of `ma2key`
/// plays the door's sound and opens the finish screen, with the rating prompt until it has been
/// answered; an early tap shows the hint. It also runs the level's finish and death sequences.
class ma2bitirme3 : public eng::Component {
public:
    /// Loading overlay, shown by the death sequence only.
    eng::Ref<eng::Object> loading;
    /// The door's own source, fetched at start.
    eng::Ref<eng::AudioSource> kapises;
    eng::ClipName levo;
    eng::Ref<eng::Object> bitirmeui;
    /// The hint, shown while `saniye` ≥ 7.
    eng::Ref<eng::Object> find;
    /// Hint timer, seconds.
    float saniye = 0;
    eng::Ref<eng::Object> rateui;
    /// Level-end guard: while set, finish and death sequences do nothing.
    bool tiklama = false;
    /// Guard timer, seconds; once run down, `tiklama` is cleared every frame.
    float surenew = 10.0f;
    eng::Ref<eng::Text> kazandipara;
    eng::Ref<eng::Text> oldupara;

    static constexpr float finishAward = 200.0f;
    static constexpr float deathAward = 100.0f;

    void OnStart();
    void OnFrame();
    void OnTap();

    /// Finish screen's continue button.
    void BitirmeOyunTik();
    /// Death screen's continue button.
    void olmetik();
    /// The finish sequence (also started by the finish-screen ad 1.5 s after its reward).
    eng::Sequence BitirmeZaman();
    /// The death sequence (also started by the death-screen ad).
    eng::Sequence BitirmeOlme();
    /// Rating prompt buttons.
    void YesTiklama();
    void NoTiklama();

    static void Reflect(eng::Reflector<ma2bitirme3>& r);

private:
    bool TakeLevelEnd();
};

}  // namespace game
