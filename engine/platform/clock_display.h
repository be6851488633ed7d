#pragma once
#include <vector>

#include "engine/core/ref.h"

namespace eng {
class Visual;

/// Seconds in the day a digital clock shows.
inline constexpr double kSecondsPerDay = 24 * 3600;
/// Seconds once round an analogue clock's face.
inline constexpr double kSecondsPerDial = 12 * 3600;

/// A digital wall clock: up to three digit groups (hours, minutes, seconds, each a text
/// visual showing two digits, each optional) and separators that blink every second. It runs
/// on scaled game time, so a paused game stops it.
///
/// Scene form: {"type": "DigitalClock", "hours": "H", "minutes": "M", "seconds": "S",
/// "separators": ["Colon1", "Colon2"], "speed": 1, "reverse": false, "blink": true,
/// "startTime": [23, 59, 0]}
class DigitalClock : public Component {
public:
    Ref<Visual> hours;
    Ref<Visual> minutes;
    Ref<Visual> seconds;
    /// Shown for the first half of every second and hidden for the other while blinking.
    std::vector<Ref<Object>> separators;
    /// Clock seconds per second of game time, at least 0 (the direction is `reverse`).
    float speed = 1.0f;
    /// Runs backwards.
    bool reverse = false;
    /// The separators blink; off, they stay shown.
    bool blink = true;
    /// Hours, minutes and seconds shown when the clock is first loaded.
    glm::vec3 startTime{0.0f};

    void OnLoad();
    void OnFrame();

    /// Changes one part of the time shown, keeping the others [Limit: hours 0–23, minutes and
    /// seconds 0–59; other values wrap].
    void SetHours(int value);
    void SetMinutes(int value);
    void SetSeconds(int value);
    /// Seconds since midnight of the time shown, in [0, 86400).
    double time() const { return time_; }
    void SetTime(double secondsOfDay);

private:
    void Show();
    double time_ = 0;
};

/// An analogue wall clock: hour, minute and second hands (each optional) turning about their
/// local Z axis, clockwise as seen from the face's front (+Z), 0 at twelve. It runs on scaled
/// game time; a negative speed runs it backwards.
///
/// Scene form: {"type": "AnalogClock", "hourHand": "Hour", "minuteHand": "Minute",
/// "secondHand": "Second", "speed": 1, "startTime": [10, 10, 0]}
class AnalogClock : public Component {
public:
    Ref<Transform> hourHand;
    Ref<Transform> minuteHand;
    Ref<Transform> secondHand;
    /// Clock seconds per second of game time; negative runs backwards.
    float speed = 1.0f;
    /// Hours, minutes and seconds shown when the clock is first loaded.
    glm::vec3 startTime{0.0f};

    void OnLoad();
    void OnFrame();

    /// Sets the hands to a time of day (hours wrap at 12).
    void SetTime(int hours, int minutes, int seconds);
    /// Seconds past twelve o'clock on the face, in [0, 43200).
    double time() const { return time_; }

private:
    void Pose();
    double time_ = 0;
};

}  // namespace eng
