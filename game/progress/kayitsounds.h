#pragma once
#include "engine/core/object.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// The two volumes (0–1) and the marker of their first-run defaults. Runs when first
/// loaded, so the volumes exist before any start routine reads them.
class kayitsounds : public eng::Component {
public:
    ENG_SAVE_KEY(float, ilkgiris, ilkgirisyukle, ilkgiriskayit,
                 {.key = "ilkgiris",
                  .min = 0,
                  .max = 1,
                  .meaning = "First-run marker of the volume defaults: 1 once initialised."});
    ENG_SAVE_KEY(float, sound, Yuklekalt, Kaydetkalt,
                 {.key = "soundkayit",
                  .min = 0,
                  .max = 1,
                  .meaning = "Sound-effects volume; 1 on first run."});
    /// Hands `music` to the engine, which plays a scene's own music at that volume.
    static void MusicToEngine();
    ENG_SAVE_KEY(float, music, Yuklekalt2, Kaydetkalt2,
                 {.key = "musickayit",
                  .min = 0,
                  .max = 1,
                  .meaning = "Music volume; 1 on first run.",
                  .then = &MusicToEngine});
    using Saves = eng::SaveKeyList<soundKey, musicKey, ilkgirisKey>;

    /// A first run sets both volumes to full.
    void OnLoad();

    static void Reflect(eng::Reflector<kayitsounds>& r);
};

}  // namespace game
