/*
 * Runs the flashlight in a fixed order each frame: drain the charge, set the light object from
 * charge and switch, then draw the result. Charge, switch and spare count are static, so other
 * components can change them without a reference and the next frame picks them up.
 */
#include "game/player/FenerSc.h"

#include <cmath>
#include <string>

#include "engine/core/time.h"
#include "engine/scene/reflect.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {
// The static charge and switch outlive the component, so each start resets them.
void FenerSc::OnStart() {
    FlashLightObj->SetActive(true);
    flashlightbool = true;
    MaxFener = fullCharge;
    CurrentFener = fullCharge;
}

void FenerSc::OnFrame() {
    // Drain: a recharge past full is clamped first.
    if (CurrentFener > fullCharge) {
        CurrentFener = fullCharge;
        // A charge of 195 becomes 180 and still loses this frame's time here, as the branch below
        // is skipped.
        if (flashlightbool) CurrentFener -= eng::Time::delta();
    } else if (CurrentFener > 0 && flashlightbool) {
        CurrentFener -= eng::Time::delta();
    }

    // Switch: a dead light stays off whatever the switch says.
    if (CurrentFener <= 0)
        FlashLightObj->SetActive(false);
    else
        FlashLightObj->SetActive(flashlightbool);

    // The last drain step can overshoot zero, leaving this slightly negative. A charge of 45 out
    // of 180 gives 0.25, shown as "% 25".
    const float charge = CurrentFener / MaxFener;
    // Rounded to a whole number, so a charge just below zero still reads "% 0".
    const long percent = std::lround(charge * 100.0f);
    fenerfloat->text = "% " + std::to_string(percent);
    FenerBar->SetFillAmount(charge);
    bateritext->text = std::to_string(static_cast<long>(bateri));

    // The icon changes at quarters of the 180 s charge, each limit belonging to the fuller
    // picture.
    if (CurrentFener >= 135.0f)
        pilimg->sprite = img1;
    else if (CurrentFener >= 90.0f)
        pilimg->sprite = img2;
    else if (CurrentFener >= 45.0f)
        pilimg->sprite = img3;
    else
        pilimg->sprite = img4;
}

void FenerSc::Reflect(eng::Reflector<FenerSc>& r) {
    r.field("FenerBar", &FenerSc::FenerBar)
        .statics("CurrentFener", &FenerSc::CurrentFener)
        .field("MaxFener", &FenerSc::MaxFener)
        .field("fenerfloat", &FenerSc::fenerfloat)
        .field("pilimg", &FenerSc::pilimg)
        .field("img1", &FenerSc::img1)
        .field("img2", &FenerSc::img2)
        .field("img3", &FenerSc::img3)
        .field("img4", &FenerSc::img4)
        .statics("bateri", &FenerSc::bateri)
        .field("bateritext", &FenerSc::bateritext)
        .statics("flashlightbool", &FenerSc::flashlightbool)
        .field("FlashLightObj", &FenerSc::FlashLightObj);
}

}  // namespace game
