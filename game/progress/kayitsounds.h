#pragma once
#include "engine/core/object.h"
#include "engine/scene/reflect.h"

namespace game {

/// The two volumes (0–1) and the marker of their first-run defaults. Runs when first
/// loaded, so the volumes exist before any start routine reads them.
class kayitsounds : public eng::Component {
public:
    inline static float ilkgiris = 0;  ///< "ilkgiris": 1 once the defaults were written
    inline static float sound = 0;     ///< "soundkayit"
    inline static float music = 0;     ///< "musickayit"

    static void ilkgirisyukle();
    static void ilkgiriskayit();
    /// Loads `sound`.
    static void Yuklekalt();
    /// Saves `sound`.
    static void Kaydetkalt();
    /// Loads `music`, and hands it to the engine for scene music.
    static void Yuklekalt2();
    /// Saves `music`, and hands it to the engine for scene music.
    static void Kaydetkalt2();

    /// A first run sets both volumes to full.
    void OnLoad();

    static void Reflect(eng::Reflector<kayitsounds>& r);
};

}  // namespace game
