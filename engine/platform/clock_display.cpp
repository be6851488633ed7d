/*
 * Keeps two in-scene clocks as a count of seconds and redraws their visuals from it. Each frame
 * adds the game-time step to the stored time, wraps it into one period (a day for the digital
 * clock, twelve hours for the dial) and then updates the text or the hand rotations. Setters take
 * the same path of wrapping and then drawing, so what is shown always comes from the stored time.
 */
#include "engine/platform/clock_display.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/time.h"
#include "engine/scene/visual.h"

namespace eng {
namespace {
// fmod keeps the sign of `t`, so a negative remainder is moved up by one period: Wrap(-1, 60)
// gives 59.
double Wrap(double t, double period) {
    t = std::fmod(t, period);
    return t < 0 ? t + period : t;
}
double Seconds(int h, int m, int s) { return h * 3600.0 + m * 60.0 + s; }
std::string TwoDigits(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}
}  // namespace

// --- digital ---------------------------------------------------------------------------

void DigitalClock::OnLoad() {
    SetTime(Seconds(static_cast<int>(startTime.x), static_cast<int>(startTime.y),
                    static_cast<int>(startTime.z)));
}

void DigitalClock::OnFrame() {
    const double step = static_cast<double>(Time::delta()) * speed;
    time_ = Wrap(time_ + (reverse ? -step : step), kSecondsPerDay);
    Show();
}

void DigitalClock::SetTime(double secondsOfDay) {
    time_ = Wrap(secondsOfDay, kSecondsPerDay);
    Show();
}

// Keeps minutes, seconds and the fraction: at 3725.5 (01:02:05.5) the rest is 125.5, so
// SetHours(23) stores 82925.5.
void DigitalClock::SetHours(int value) {
    const double rest = std::fmod(time_, 3600.0);
    SetTime(Wrap(value, 24) * 3600.0 + rest);
}

void DigitalClock::SetMinutes(int value) {
    const double h = std::floor(time_ / 3600.0) * 3600.0;
    const double s = std::fmod(time_, 60.0);
    SetTime(h + Wrap(value, 60) * 60.0 + s);
}

// Drops the fraction of a second, which the other two setters keep, so the new second starts from
// its beginning.
void DigitalClock::SetSeconds(int value) {
    SetTime(std::floor(time_ / 60.0) * 60.0 + Wrap(value, 60));
}

void DigitalClock::Show() {
    const auto t = static_cast<long long>(std::floor(time_));
    if (hours) hours->text = TwoDigits(static_cast<int>(t / 3600));
    if (minutes) minutes->text = TwoDigits(static_cast<int>(t / 60 % 60));
    if (seconds) seconds->text = TwoDigits(static_cast<int>(t % 60));
    const bool lit = !blink || time_ - std::floor(time_) < 0.5;
    for (auto& s : separators)
        if (s && s->activeSelf() != lit) s->SetActive(lit);
}

// --- analogue --------------------------------------------------------------------------

void AnalogClock::OnLoad() {
    SetTime(static_cast<int>(startTime.x), static_cast<int>(startTime.y),
            static_cast<int>(startTime.z));
}

void AnalogClock::OnFrame() {
    time_ = Wrap(time_ + static_cast<double>(Time::delta()) * speed, kSecondsPerDial);
    Pose();
}

void AnalogClock::SetTime(int hours, int minutes, int seconds) {
    time_ = Wrap(Seconds(hours, minutes, seconds), kSecondsPerDial);
    Pose();
}

void AnalogClock::Pose() {
    // Degrees clockwise from twelve; a turn about +Z is anticlockwise seen from the front.
    auto turn = [](const Ref<Transform>& hand, double degrees) {
        if (hand)
            hand->localRotation =
                glm::quat(glm::vec3(0, 0, glm::radians(static_cast<float>(-degrees))));
    };
    // At 10:10:00 `time_` is 36600, which puts the hour hand at 305 degrees and the minute hand at
    // 60.
    turn(hourHand, time_ / kSecondsPerDial * 360.0);
    turn(minuteHand, std::fmod(time_, 3600.0) / 3600.0 * 360.0);
    turn(secondHand, std::fmod(time_, 60.0) / 60.0 * 360.0);
}

}  // namespace eng
