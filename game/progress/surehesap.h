#pragma once
#include "engine/core/object.h"
#include "engine/scene/reflect.h"

namespace game {

/// The two menu coin-ad cooldowns, in seconds left. They run down on scaled frame time while
/// a scene holds this component and are saved every frame they run, so closing the app
/// stops them where they are.
class surehesap : public eng::Component {
public:
    inline static float saniye = 0;   ///< "saniyess": main-menu coin ad
    inline static float dakika = 0;   ///< "dakikass": always 0
    inline static float saniye2 = 0;  ///< "saniyess2": second coin ad
    inline static float dakika2 = 0;  ///< "dakikass2": always 0

    /// Loads `saniye`.
    static void Yuklekalt();
    /// Loads `dakika`.
    static void Yuklekalt2();
    static void Yuklesaniye2();
    static void Yukledakika2();
    /// Saves `saniye`.
    static void Kaydetkalt();
    /// Saves `dakika`.
    static void Kaydetkalt2();
    static void Kaydetsaniye2();
    static void Kaydetdakika2();

    void OnStart();
    void OnFrame();

    static void Reflect(eng::Reflector<surehesap>& r);
};

}  // namespace game
