#pragma once
#include "engine/core/object.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// The two menu coin-ad cooldowns, in seconds left. They run down on scaled frame time while
/// a scene holds this component and are saved every frame they run, so closing the app
/// stops them where they are.
class surehesap : public eng::Component {
public:
    inline static float saniye = 0;   ///< "saniyess": main-menu coin ad
    using saniyeKaydi = eng::Saved<&saniye, "saniyess">;
    static constexpr auto Yuklekalt = saniyeKaydi::Load, Kaydetkalt = saniyeKaydi::Save;
    inline static float dakika = 0;   ///< "dakikass": always 0
    using dakikaKaydi = eng::Saved<&dakika, "dakikass">;
    static constexpr auto Yuklekalt2 = dakikaKaydi::Load, Kaydetkalt2 = dakikaKaydi::Save;
    inline static float saniye2 = 0;  ///< "saniyess2": second coin ad
    using saniye2Kaydi = eng::Saved<&saniye2, "saniyess2">;
    static constexpr auto Yuklesaniye2 = saniye2Kaydi::Load, Kaydetsaniye2 = saniye2Kaydi::Save;
    inline static float dakika2 = 0;  ///< "dakikass2": always 0
    using dakika2Kaydi = eng::Saved<&dakika2, "dakikass2">;
    static constexpr auto Yukledakika2 = dakika2Kaydi::Load, Kaydetdakika2 = dakika2Kaydi::Save;

    void OnStart();
    void OnFrame();

    static void Reflect(eng::Reflector<surehesap>& r);
};

}  // namespace game
