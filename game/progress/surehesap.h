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
    ENG_SAVE_KEY(float, saniye, Yuklekalt, Kaydetkalt,
                 {.key = "saniyess",
                  .max = 59,
                  .meaning = "Seconds left before the main-menu coin ad may be offered again."});
    ENG_SAVE_KEY(float, dakika, Yuklekalt2, Kaydetkalt2,
                 {.key = "dakikass",
                  .min = 0,
                  .max = 0,
                  .meaning = "Minutes part of that cooldown; always 0."});
    ENG_SAVE_KEY(float, saniye2, Yuklesaniye2, Kaydetsaniye2,
                 {.key = "saniyess2",
                  .max = 59,
                  .meaning = "Seconds left before the second menu coin ad may be shown again."});
    ENG_SAVE_KEY(float, dakika2, Yukledakika2, Kaydetdakika2,
                 {.key = "dakikass2",
                  .min = 0,
                  .max = 0,
                  .meaning = "Minutes part of that cooldown; always 0."});
    using Saves = eng::SaveKeyList<saniyeKey, dakikaKey, saniye2Key, dakika2Key>;

    void OnStart();
    void OnFrame();

    static void Reflect(eng::Reflector<surehesap>& r);
};

}  // namespace game
