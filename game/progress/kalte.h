#pragma once
#include <cstdint>

#include "engine/core/object.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// The graphics quality choice, applied to the engine every frame. `kalt` is the saved
/// choice: 5 low, 3 medium, 4 high (1 and 2 are older values still honoured); 0 means none
/// was made and leaves the engine's configured level alone.
class kalte : public eng::Component {
public:
    ENG_SAVE_KEY(
        int32_t, kalt, Yuklekalt, Kaydetkalt,
        {.key = "puanımkalt",
         .initial = 1,
         .min = 0,
         .max = 5,
         .meaning = "Graphics quality choice: 5 low, 3 medium, 4 high; 0 no choice made."});

    /// The engine's quality level for a choice; -1 for one that sets nothing.
    static int seviye(int32_t secim);

    void OnStart();
    void OnFrame();

    static void Reflect(eng::Reflector<kalte>& r);
};

}  // namespace game
