#pragma once
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Text;
}  // namespace eng

namespace game {
/// Level controller of the haunted house and the hospital: only the award texts and the
/// finish and death sequences, which pay, show the loading overlay and return to the menu.
/// The exit doors and the creature open the screens whose buttons call it.
class ma3bitirme3 : public eng::Component {
public:
    /// Level-end guard: set by the first finish or death sequence, kept until the scene ends.
    bool tiklama = false;
    eng::Ref<eng::Object> loading;
    eng::Ref<eng::Text> kazandipara;
    eng::Ref<eng::Text> oldupara;

    /// Award of the finish and death sequences, in coins.
    static constexpr float finishAward = 200.0f;
    static constexpr float deathAward = 100.0f;

    void OnStart();

    /// Finish screen's continue button, and the finish-screen ad 1.5 s after its reward.
    void BitirmeOyunTik();
    /// Death screen's continue button, and the death-screen ad.
    void OlmeTik();
    eng::Sequence BitirmeZaman();
    eng::Sequence OlmeTiklama();

    static void Reflect(eng::Reflector<ma3bitirme3>& r);

private:
    /// True for the level run's first end; later ones pay nothing.
    bool TakeLevelEnd();
};

}  // namespace game
