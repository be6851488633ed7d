/*
 * Holds the purchase flags and the chosen look as static floats, so every instance and every
 * static caller shares one set. Each float is bound by address to a stored key through its Saved
 * alias, and the Yukle and Kaydet constants name the load and save of that pair. They are plain
 * floats, so assigning one changes only memory; the matching Kaydet has to run for the change to
 * be stored.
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
    inline static float slenderman2satinalim = 0;
    using slenderman2satinalimKaydi = eng::Saved<&slenderman2satinalim, "slenderman2satinalim">;
    // One `auto` covers both names, so Load and Save must have the same type or this does not
    // compile.
    static constexpr auto YukleSlendermanSatinAlim2 = slenderman2satinalimKaydi::Load,
                          KaydetSlendermanSatinAlim2 = slenderman2satinalimKaydi::Save;
    inline static float slenderman3satinalim = 0;
    using slenderman3satinalimKaydi = eng::Saved<&slenderman3satinalim, "slenderman3satinalim">;
    static constexpr auto YukleSlendermanSatinAlim3 = slenderman3satinalimKaydi::Load,
                          KaydetSlendermanSatinAlim3 = slenderman3satinalimKaydi::Save;
    inline static float slenderman4satinalim = 0;
    using slenderman4satinalimKaydi = eng::Saved<&slenderman4satinalim, "slenderman4satinalim">;
    static constexpr auto YukleSlendermanSatinAlim4 = slenderman4satinalimKaydi::Load,
                          KaydetSlendermanSatinAlim4 = slenderman4satinalimKaydi::Save;
    inline static float slenderman5satinalim = 0;
    using slenderman5satinalimKaydi = eng::Saved<&slenderman5satinalim, "slenderman5satinalim">;
    static constexpr auto YukleSlendermanSatinAlim5 = slenderman5satinalimKaydi::Load,
                          KaydetSlendermanSatinAlim5 = slenderman5satinalimKaydi::Save;
    // Counts from 0 while `sahip` counts from 1: selection 2 is character 3.
    inline static float slenderman_secili = 0;
    using slenderman_seciliKaydi = eng::Saved<&slenderman_secili, "slenderman_secili">;
    static constexpr auto YukleSlendermanSecme = slenderman_seciliKaydi::Load,
                          KaydetSlendermanSecme = slenderman_seciliKaydi::Save;

    /// True when character `karakter` (1–5) is owned in the statics.
    static bool sahip(int karakter);

    void OnStart();

    static void Reflect(eng::Reflector<slendermankayt>& r);
};

}  // namespace game
