/*
 * Keeps an ownership flag for each look that has to be unlocked, plus the look currently selected.
 * `sahip` reads only the statics, so its answer reflects the save once `OnStart` has loaded them.
 * Selection and ownership are separate values, and nothing here checks one against the other: code
 * that changes the selection should ask `sahip` first, with the selection plus one.
 */
#pragma once
#include "engine/core/object.h"
#include "engine/platform/saved.h"
#include "engine/scene/reflect_fwd.h"

namespace game {

/// The creature's looks: characters 2–5 are owned once their flag is at least 5 (written 5);
/// character 1 (selection 0) always is. `slenderman_secili` is the chosen look, 0–4.
class slendermankayt : public eng::Component {
public:
    // Ownership starts at 5, not above 0 as with the map flags: a stored 4 still means not owned.
    // The key's maximum is also 5, so keep it in step with the threshold in `sahip`.
    ENG_SAVE_KEY(float, slenderman2satinalim, YukleSlendermanSatinAlim2, KaydetSlendermanSatinAlim2,
                 {.key = "slenderman2satinalim",
                  .min = 0,
                  .max = 5,
                  .meaning = "Character 2 owned when 5 or more."});
    ENG_SAVE_KEY(float, slenderman3satinalim, YukleSlendermanSatinAlim3, KaydetSlendermanSatinAlim3,
                 {.key = "slenderman3satinalim",
                  .min = 0,
                  .max = 5,
                  .meaning = "Character 3 owned when 5 or more."});
    ENG_SAVE_KEY(float, slenderman4satinalim, YukleSlendermanSatinAlim4, KaydetSlendermanSatinAlim4,
                 {.key = "slenderman4satinalim",
                  .min = 0,
                  .max = 5,
                  .meaning = "Character 4 owned when 5 or more."});
    ENG_SAVE_KEY(float, slenderman5satinalim, YukleSlendermanSatinAlim5, KaydetSlendermanSatinAlim5,
                 {.key = "slenderman5satinalim",
                  .min = 0,
                  .max = 5,
                  .meaning = "Character 5 owned when 5 or more."});
    // Counts from 0 while characters count from 1, so 0 is character 1 and 4 is character 5.
    ENG_SAVE_KEY(float, slenderman_secili, YukleSlendermanSecme, KaydetSlendermanSecme,
                 {.key = "slenderman_secili",
                  .min = 0,
                  .max = 4,
                  .whole = true,
                  .meaning = "Selected creature look; 0 is always owned."});
    using Saves =
        eng::SaveKeyList<slenderman2satinalimKey, slenderman3satinalimKey, slenderman4satinalimKey,
                         slenderman5satinalimKey, slenderman_seciliKey>;

    /// True when character `karakter` (1–5) is owned in the statics.
    static bool sahip(int karakter);

    void OnStart();

    static void Reflect(eng::Reflector<slendermankayt>& r);
};

}  // namespace game
