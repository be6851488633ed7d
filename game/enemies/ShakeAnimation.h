#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class AudioSource;
}

namespace game {

/// Shakes its object (the camera, through its state machine's trigger "shake") with a 3D
/// shake sound, every 18 to 49 whole seconds.
class ShakeAnimation : public eng::Component {
public:
    /// Made at start: heard within 8 units, fully positioned. No volume setting applies to it.
    eng::Ref<eng::AudioSource> SesAna;
    /// From the scene's sound service at start.
    eng::ClipName Shakeses;
    /// Seconds to the next shake.
    float timer = 0;

    void OnStart();
    void OnFrame();

    /// Adds the shake's own sound source to this object.
    void SesOlustur();
    void Shake();
    void RastgeleTimer();

    static void Reflect(eng::Reflector<ShakeAnimation>& r);
};

}  // namespace game
