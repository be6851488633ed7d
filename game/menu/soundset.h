#pragma once
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"
#include "engine/ui/slider.h"

namespace game {

/// The two volume sliders of the settings page.
class soundset : public eng::Component {
public:
    eng::Ref<eng::Slider> slide;   ///< sound effects
    eng::Ref<eng::Slider> slide2;  ///< music

    static void Reflect(eng::Reflector<soundset>& r);

    void OnStart();

    /// Effects slider moved.
    void VolumeDegis(float newVolume);
    /// Music slider moved.
    void VolumeDegis2(float newVolume2);
};

}  // namespace game
