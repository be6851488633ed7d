/*
 * Ties two volume sliders to the saved values in kayitsounds: starting loads both and positions
 * the sliders, and a later slider move stores the new value and saves it at once.
 */
#include "game/menu/soundset.h"

#include "engine/scene/reflect.h"
#include "game/progress/kayitsounds.h"

namespace game {

void soundset::Reflect(eng::Reflector<soundset>& r) {
    r.field("slide", &soundset::slide)
        .field("slide2", &soundset::slide2)
        .handler("VolumeDegis", &soundset::VolumeDegis)
        .handler("VolumeDegis2", &soundset::VolumeDegis2);
}

void soundset::OnStart() {
    // Loaded before the sliders are set; otherwise they would show stale values.
    kayitsounds::Yuklekalt();
    kayitsounds::Yuklekalt2();
    // Moving the sliders may call back into VolumeDegis with the same values; harmless.
    slide->SetValue(kayitsounds::sound);
    slide2->SetValue(kayitsounds::music);
}

void soundset::VolumeDegis(float newVolume) {
    kayitsounds::sound = newVolume;
    kayitsounds::Kaydetkalt();
}

void soundset::VolumeDegis2(float newVolume2) {
    kayitsounds::music = newVolume2;
    kayitsounds::Kaydetkalt2();
}

}  // namespace game
