#pragma once
#include "engine/core/object.h"
#include "engine/scene/reflect.h"

namespace game {

/// The creature's looks: characters 2–5 are owned once their flag is at least 5 (written 5);
/// character 1 (selection 0) always is. `slenderman_secili` is the chosen look, 0–4.
class slendermankayt : public eng::Component {
public:
    inline static float slenderman2satinalim = 0;
    inline static float slenderman3satinalim = 0;
    inline static float slenderman4satinalim = 0;
    inline static float slenderman5satinalim = 0;
    inline static float slenderman_secili = 0;

    static void YukleSlendermanSatinAlim2();
    static void YukleSlendermanSatinAlim3();
    static void YukleSlendermanSatinAlim4();
    static void YukleSlendermanSatinAlim5();
    static void YukleSlendermanSecme();
    static void KaydetSlendermanSatinAlim2();
    static void KaydetSlendermanSatinAlim3();
    static void KaydetSlendermanSatinAlim4();
    static void KaydetSlendermanSatinAlim5();
    static void KaydetSlendermanSecme();

    /// True when character `karakter` (1–5) is owned in the statics.
    static bool sahip(int karakter);

    void OnStart();

    static void Reflect(eng::Reflector<slendermankayt>& r);
};

}  // namespace game
