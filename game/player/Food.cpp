/*
 * Drains the food meter each frame and, once it is empty, runs the countdown to the death screen.
 * OnFrame starts Uyari once per emptying; Uyari sets the countdown and the uyaricikma flag,
 * OnFrame counts down, and food above zero cancels it. Tapping a can only raises the static can
 * count, not the meter.
 */
#include "game/player/Food.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/scene/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/levels/LevelEnd.h"

namespace game {
void Food::OnStart() {
    uyari->SetActive(false);
    uyari2->SetActive(false);
    zamanlama = 0;
    uyaricikma = false;
    MaxFood = fullFood;
    CurrentFood = fullFood;
}

void Food::OnFrame() {
    const float dt = eng::Time::delta();
    // A can eaten near full is clamped first.
    if (CurrentFood > fullFood) CurrentFood = fullFood;
    if (CurrentFood > 0) {
        // Repeated in every frame with food left, so warnings that a waiting Uyari turns on after
        // the player has eaten go away again.
        uyari->SetActive(false);
        uyari2->SetActive(false);
        uyaricikma = false;
        CurrentFood -= dt / secondsPerUnit;
    }
    if (CurrentFood <= 0 && !uyaricikma) StartSequence(Uyari());
    // The death check below needs the flag too: zamanlama is 0 until Uyari first sets it.
    if (zamanlama > 0 && uyaricikma) zamanlama -= dt;
    // Starving on the finish screen kills nobody: that ending was shown first.
    if (zamanlama <= 0 && CurrentFood <= 0 && uyaricikma &&
        LevelEnd::Claim(LevelEnd::Ending::Death, object())) {
        uyari->SetActive(false);
        uyari2->SetActive(false);
        olmeekran->SetActive(true);
    }

    const float food = CurrentFood / MaxFood;
    // Rounded to a whole number, so a meter just below zero still reads "% 0".
    FoodFloat->text = "% " + std::to_string(std::lround(food * 100.0f));
    FoodBar->SetFillAmount(food);
    kututext->text = std::to_string(static_cast<long>(kutular));
}

eng::Sequence Food::Uyari() {
    // Both are set before the wait, so no second sequence starts during it and the 30 s include
    // that first second.
    zamanlama = starvation;
    uyaricikma = true;
    co_await eng::Wait(1.0f);
    uyari->SetActive(true);
    uyari2->SetActive(true);
}

void Food::Reflect(eng::Reflector<Food>& r) {
    r.field("FoodBar", &Food::FoodBar)
        .statics("CurrentFood", &Food::CurrentFood)
        .field("MaxFood", &Food::MaxFood)
        .field("FoodFloat", &Food::FoodFloat)
        .statics("kutular", &Food::kutular)
        .field("kututext", &Food::kututext)
        .field("uyari", &Food::uyari)
        .state("zamanlama", &Food::zamanlama)
        .field("uyari2", &Food::uyari2)
        .state("uyaricikma", &Food::uyaricikma)
        .field("olmeekran", &Food::olmeekran);
}

void CanTik::OnTap() {
    Food::kutular += 1;
    eng::Destroy(object());
}

}  // namespace game
