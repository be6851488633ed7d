#pragma once
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"
#include "engine/scene/visual.h"
#include "engine/ui/slider.h"

namespace game {

/// The model viewer's controls: H shows and hides the hints, the slider sets the lights'
/// intensity, Escape quits.
class UIElementController : public eng::Component {
public:
    eng::Ref<eng::Object> hints;
    eng::Ref<eng::Slider> slider;
    std::vector<eng::Ref<eng::Visual>> lights;
    /// Added to the slider's value to give every light's intensity.
    float lightCurrentValue = 0;
    bool toggle = true;  ///< hints shown

    static void Reflect(eng::Reflector<UIElementController>& r);

    void OnStart();
    void OnFrame();
    /// The slider moved.
    void ValueChangeCheck(float value);
};

}  // namespace game
