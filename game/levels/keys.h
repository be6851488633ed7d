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
/// Level controller of the maze: counts keys and the broom, draws the counters, and runs the
/// finish and death sequences that pay their award and return to the menu. Sits on the player
/// so the player's trigger contacts reach it.
class keys : public eng::Component {
public:
    eng::Ref<eng::Object> loadingekran;
    /// Keys held, not yet delivered.
    inline static int32_t anahtarsayisi = 0;
    /// Brooms held, not yet delivered.
    inline static int32_t broomsayisi = 0;
    /// Keys still to deliver to the table; 7 at level start.
    inline static int32_t toplamanahtar = 7;
    eng::Ref<eng::Text> anahtarlar;
    /// Optional broom counter.
    eng::Ref<eng::Text> brooms;
    eng::Ref<eng::Object> cikma;
    eng::Ref<eng::Object> cikma2;
    eng::Ref<eng::AudioSource> anahtarses;
    eng::ClipName anahtar;
    /// Level-end guard: while set, finish and death sequences do nothing.
    bool tiklama = false;
    /// Guard timer in seconds; once run down, `tiklama` is cleared every frame.
    float sure = 10.0f;
    /// The live controller.
    inline static eng::Ref<keys> instance;
    eng::Ref<eng::Text> kazandipara;
    eng::Ref<eng::Text> oldupara;

    /// Award of the finish and death sequences, in coins.
    static constexpr float finishAward = 200.0f;
    static constexpr float deathAward = 100.0f;

    void OnLoad();
    void OnStart();
    void OnFrame();
    void OnTriggerEnter(eng::Collider& other);

    /// Key pick-up: sound and one more key held.
    void CollectKey();
    /// One more broom held.
    void CollectBroom();
    /// Finish screen's continue button.
    void BitirmeOyunTik();
    /// Death screen's continue button.
    void Olmetik();
    /// The finish sequence (also started by the finish-screen ad 1.5 s after its reward).
    eng::Sequence BitirmeZamans();
    /// The death sequence (also started by the death-screen ad).
    eng::Sequence BitirmeZamans2();

    static void Reflect(eng::Reflector<keys>& r);

private:
    /// True when this level end may go ahead; raises the guard so later ones do nothing.
    bool TakeLevelEnd();
};

}  // namespace game
