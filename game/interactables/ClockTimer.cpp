/*
 * Starts a digital clock, an analogue clock or both from the same time and speed each time the
 * component is enabled. SetUp finds the clocks and configures them; OnFrame then relies on the
 * digital clock it found and keeps only that one's speed up to date.
 */
#include "game/interactables/ClockTimer.h"

#include "engine/platform/clock_display.h"
#include "engine/scene/reflect.h"

namespace game {

// Switched on again, the clocks start afresh from their starting time.
void ClockTimer::OnEnable() { SetUp(); }

void ClockTimer::OnFrame() {
    if (digitalClock) digitalClock->speed = clockSpeed;
}

void ClockTimer::SetUp() {
    digitalClock = object().GetComponentInChildren<eng::DigitalClock>();
    analogicClock = object().GetComponentInChildren<eng::AnalogClock>();
    if (digitalClock) {
        digitalClock->speed = clockSpeed;
        digitalClock->reverse = reverse;
        // Blinking is only ever switched off here; with pointFlicker true, the clock keeps its own
        // setting.
        if (!pointFlicker) digitalClock->blink = false;
        if (digitalClock->hours) digitalClock->SetHours(initialHoursValue);
        if (digitalClock->minutes) digitalClock->SetMinutes(initialMinutesValue);
        if (digitalClock->seconds) digitalClock->SetSeconds(initialSecondsValue);
    }
    if (analogicClock) {
        // Direction is carried by the sign here, unlike the digital clock's separate flag: a
        // clockSpeed of 2 in reverse gives -2.
        analogicClock->speed = reverse ? -clockSpeed : clockSpeed;
        analogicClock->SetTime(initialHoursValue, initialMinutesValue, initialSecondsValue);
    }
}

void ClockTimer::Reflect(eng::Reflector<ClockTimer>& r) {
    r.field("initialHoursValue", &ClockTimer::initialHoursValue)
        .field("initialMinutesValue", &ClockTimer::initialMinutesValue)
        .field("initialSecondsValue", &ClockTimer::initialSecondsValue)
        .field("clockSpeed", &ClockTimer::clockSpeed)
        .field("pointFlicker", &ClockTimer::pointFlicker)
        .field("reverse", &ClockTimer::reverse)
        .state("digitalClock", &ClockTimer::digitalClock)
        .state("analogicClock", &ClockTimer::analogicClock);
}

}  // namespace game
