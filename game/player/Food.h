#pragma once
#include "engine/core/ref.h"
#include "engine/core/sequence.h"
#include "engine/scene/reflect_fwd.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace game {
/// The hunger meter: runs from full to empty in 270 s and draws its bar, percentage and the
/// can count. Empty, it shows two warnings after 1 s and, unless the player eats, the level's
/// death screen 30 s after emptying.
class Food : public eng::Component {
public:
    eng::Ref<eng::Image> FoodBar;
    /// Food left, in units of 1.5 s.
    inline static float CurrentFood = 180.0f;
    /// Full meter.
    float MaxFood = 180.0f;
    eng::Ref<eng::Text> FoodFloat;
    /// Food cans held; never reset within a run, so they carry over to the next level.
    inline static float kutular = 0.0f;
    eng::Ref<eng::Text> kututext;
    /// The first and second hunger warnings.
    eng::Ref<eng::Object> uyari;
    /// Starvation countdown, seconds.
    float zamanlama = 0.0f;
    eng::Ref<eng::Object> uyari2;
    /// The starvation sequence has started and the player has not eaten since.
    bool uyaricikma = false;
    /// The level's death screen.
    eng::Ref<eng::Object> olmeekran;

    /// Units in a full meter.
    static constexpr float fullFood = 180.0f;
    /// Seconds one unit lasts.
    static constexpr float secondsPerUnit = 1.5f;
    /// Units one can adds.
    static constexpr float canFood = 25.0f;
    /// A can is refused at this much food or more.
    static constexpr float canRefusedAt = 179.0f;
    /// Seconds from emptying to the death screen.
    static constexpr float starvation = 30.0f;

    void OnStart();
    void OnFrame();
    /// The starvation sequence: the countdown at once, the warnings after 1 s.
    eng::Sequence Uyari();

    static void Reflect(eng::Reflector<Food>& r);
};

/// A food can lying in the level; tapping it, at any distance, takes it.
class CanTik : public eng::Component {
public:
    void OnTap();
};

}  // namespace game
