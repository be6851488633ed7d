#pragma once
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// Keeps the menu music at the saved music volume, so the slider is heard at once.
class anamenuses : public eng::Component {
public:
    eng::Ref<eng::AudioSource> Arkaplansesi;  ///< the menu's background music

    static void Reflect(eng::Reflector<anamenuses>& r);

    void OnStart();
    void OnFrame();
};

}  // namespace game
