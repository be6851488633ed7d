/*
 * Keeps one saved unlock flag per map. The flags are statics, so `acik` can be asked without an
 * instance, but it reads only memory: its answer reflects the save once `OnStart` has loaded the
 * flags. Code that unlocks a map has to raise the flag and then call the matching save function
 * for it to last.
 */
#pragma once
#include "engine/core/object.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// Which of the four locked maps (levels 2–5) are unlocked: a flag above 0 (written 5).
class haritaalma : public eng::Component {
public:
    // Map numbers run one behind level numbers: `h1` belongs to level 2, `h4` to level 5.
    ENG_SAVE_KEY(float, h1, Yukleh1, Kaydeth1,
                 {.key = "h1",
                  .min = 0,
                  .max = 5,
                  .meaning = "Map 1 (level 2, \"magara\") unlocked when above 0."});
    ENG_SAVE_KEY(float, h2, Yukleh2, Kaydeth2,
                 {.key = "h2",
                  .min = 0,
                  .max = 5,
                  .meaning = "Map 2 (level 3, \"magara2\") unlocked when above 0."});
    ENG_SAVE_KEY(float, h3, Yukleh3, Kaydeth3,
                 {.key = "h3",
                  .min = 0,
                  .max = 5,
                  .meaning = "Map 3 (level 4, \"garden\") unlocked when above 0."});
    ENG_SAVE_KEY(float, h4, Yukleh4, Kaydeth4,
                 {.key = "h4",
                  .min = 0,
                  .max = 5,
                  .meaning = "Map 4 (level 5, \"newForest\") unlocked when above 0."});
    using Saves = eng::SaveKeyList<h1Key, h2Key, h3Key, h4Key>;

    /// True when map `harita` (1–4) is unlocked in the statics.
    static bool acik(int harita);

    void OnStart();

    static void Reflect(eng::Reflector<haritaalma>& r);
};

}  // namespace game
