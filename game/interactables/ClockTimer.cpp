/*
 * Gives the clocks found under its object their starting time, speed and direction. SetUp does the
 * whole job and runs from OnStart, then again from OnFrame when the frame numbers show a gap.
 * Between set-ups OnFrame passes on only the digital clock's speed, so other changed settings wait
 * for the next one.
 */
#include "game/interactables/ClockTimer.h"

#include "engine/core/time.h"
#include "engine/platform/clock_display.h"
#include "engine/scene/reflect.h"

namespace game {

void ClockTimer::OnStart() { SetUp(); }

void ClockTimer::OnFrame() {
    // The engine has no enable hook: a frame missed since the last one means the component or
    // its object was switched off, and being switched on again sets the clocks up afresh.
    const int64_t frame = eng::Time::frameCount();
    // With 10 stored, frame 11 passes and frame 15 sets up again. The initial -1 keeps the first
    // frame from repeating OnStart's work.
    if (lastFrame_ >= 0 && frame != lastFrame_ + 1) SetUp();
    lastFrame_ = frame;
    if (digitalClock) digitalClock->speed = clockSpeed;
}

void ClockTimer::SetUp() {
    digitalClock = object().GetComponentInChildren<eng::DigitalClock>();
    analogicClock = object().GetComponentInChildren<eng::AnalogClock>();
    if (digitalClock) {
        digitalClock->speed = clockSpeed;
        digitalClock->reverse = reverse;
        // A true pointFlicker leaves the clock's own blink setting as it is.
        if (!pointFlicker) digitalClock->blink = false;
        if (digitalClock->hours) digitalClock->SetHours(initialHoursValue);
        if (digitalClock->minutes) digitalClock->SetMinutes(initialMinutesValue);
        if (digitalClock->seconds) digitalClock->SetSeconds(initialSecondsValue);
    }
    if (analogicClock) {
        // The direction goes into the sign here: speed 2 in reverse becomes -2, while the digital
        // clock takes a separate flag.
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
