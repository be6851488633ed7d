#pragma once
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"

namespace game {
/// The flashlight's random flicker, every 20 to 49 s, with its sound.
class flashlightoff : public eng::Component {
public:
    /// The flashlight model; its animation's default clip is the flicker.
    eng::Ref<eng::Object> flashlight;
    /// Holds the flicker sound; shown while the flicker lasts.
    eng::Ref<eng::Object> flashlightAudio;
    /// Seconds until the next flicker.
    float timer = 0;

    void OnStart();
    void OnFrame();

    /// One flicker.
    eng::Sequence Flicker();

    static void Reflect(eng::Reflector<flashlightoff>& r);

private:
    static float NextDelay();
};

}  // namespace game
