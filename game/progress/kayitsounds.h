#pragma once
#include "engine/core/object.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// The two volumes (0–1) and the marker of their first-run defaults. Runs when first
/// loaded, so the volumes exist before any start routine reads them.
class kayitsounds : public eng::Component {
public:
    inline static float ilkgiris = 0;  ///< "ilkgiris": 1 once the defaults were written
    using ilkgirisKaydi = eng::Saved<&ilkgiris, "ilkgiris">;
    static constexpr auto ilkgirisyukle = ilkgirisKaydi::Load, ilkgiriskayit = ilkgirisKaydi::Save;
    inline static float sound = 0;     ///< "soundkayit"
    using soundKaydi = eng::Saved<&sound, "soundkayit">;
    static constexpr auto Yuklekalt = soundKaydi::Load, Kaydetkalt = soundKaydi::Save;
    inline static float music = 0;     ///< "musickayit"
    using musicKaydi = eng::Saved<&music, "musickayit">;
    /// Loads `music`, and hands it to the engine for scene music.
    static void Yuklekalt2();
    /// Saves `music`, and hands it to the engine for scene music.
    static void Kaydetkalt2();

    /// A first run sets both volumes to full.
    void OnLoad();

    static void Reflect(eng::Reflector<kayitsounds>& r);
};

}  // namespace game
