#pragma once
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/platform/view_settings.h"
#include "engine/scene/reflect_fwd.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace game {

/// The controls and display panel of the settings page: look sensitivity, invert Y, field of
/// view, brightness, fullscreen, vertical sync and captions. Every change is saved and takes effect
/// at once: the player's controller reads the look and view choices each frame, the window front
/// end the picture and window ones. The values live in `eng::ViewSettings`; this is where their
/// save keys are declared.
class PlayerSettings : public eng::Component {
public:
    eng::Ref<eng::Object> panel;  ///< shown by `OpenPanel`
    eng::Ref<eng::Slider> sensitivitySlider;
    eng::Ref<eng::Slider> fieldOfViewSlider;
    eng::Ref<eng::Slider> brightnessSlider;
    eng::Ref<eng::Text> invertYText;      ///< "Invert Y: on" / "off"
    eng::Ref<eng::Text> fullscreenText;   ///< "Fullscreen: on" / "off"
    eng::Ref<eng::Text> vsyncText;        ///< "Vertical sync: on" / "off"
    eng::Ref<eng::Text> captionsText;     ///< "Captions: on" / "off"
    eng::Ref<eng::Text> sensitivityText;  ///< "1.0×"
    eng::Ref<eng::Text> fieldOfViewText;  ///< "60°"

    /// Loads every choice and shows it on the panel.
    void OnLoad();

    void OpenPanel();
    void ClosePanel();
    void SetLookSensitivity(float times);
    void SetFieldOfView(float degrees);
    void SetBrightness(float stops);
    void ToggleInvertY();
    void ToggleFullscreen();
    void ToggleVsync();
    /// Captions of the sounds that matter, in the levels (the Captions component).
    void ToggleCaptions();

    /// The player prefab's field of view: what the camera is drawn with while the setting is 0.
    static constexpr float kDefaultFieldOfView = 65.0f;

    /// Writes every choice on the panel, in the current language.
    void Show();

    static void Reflect(eng::Reflector<PlayerSettings>& r);
};

}  // namespace game
