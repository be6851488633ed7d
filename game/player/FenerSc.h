#pragma once
#include "engine/core/ref.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {
/// The flashlight's charge: drains while lit, switches the light object, and draws the bar,
/// percentage, battery icon and spare-battery count.
class FenerSc : public eng::Component {
public:
    eng::Ref<eng::Image> FenerBar;
    /// Seconds of light left.
    inline static float CurrentFener = 180.0f;
    /// Full charge, seconds.
    float MaxFener = 180.0f;
    eng::Ref<eng::Text> fenerfloat;
    eng::Ref<eng::Image> pilimg;
    /// Battery icon pictures, full (`img1`) to nearly empty (`img4`).
    eng::PictureName img1, img2, img3, img4;
    /// Spare batteries; never reset within a run, so they carry over to the next level.
    inline static float bateri = 0.0f;
    eng::Ref<eng::Text> bateritext;
    /// The flashlight is switched on.
    inline static bool flashlightbool = true;
    eng::Ref<eng::Object> FlashLightObj;

    /// Seconds of light in a full charge.
    static constexpr float fullCharge = 180.0f;
    /// Seconds one spare battery adds.
    static constexpr float batteryCharge = 25.0f;
    /// A battery is refused at this charge or more.
    static constexpr float batteryRefusedAt = 179.0f;

    void OnStart();
    void OnFrame();

    static void Reflect(eng::Reflector<FenerSc>& r);
};

}  // namespace game
