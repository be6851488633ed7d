#pragma once
#include <compare>
#include <cstdint>
#include <optional>

namespace eng {

/// A span between two date-times, to the microsecond.
struct TimeSpan {
    int64_t micros = 0;

    double TotalSeconds() const { return static_cast<double>(micros) / 1e6; }
    double TotalMinutes() const { return TotalSeconds() / 60.0; }
    double TotalHours() const { return TotalSeconds() / 3600.0; }
    /// Whole hours, rounded towards minus infinity.
    int64_t WholeHours() const;
    /// Whole minutes rounded towards minus infinity, modulo 60 (0–59).
    int64_t MinutesPart() const;

    auto operator<=>(const TimeSpan&) const = default;
};

/// A local calendar date and time of the proleptic Gregorian calendar, years 1–9999, no
/// time zone. Ordered, and exact to the microsecond.
class DateTime {
public:
    /// 0001-01-01 00:00:00, the earliest representable.
    DateTime() = default;

    /// The date-time of those parts, or no value when any is out of range (month 1–12, day
    /// within the month, hour 0–23, minute and second 0–59).
    static std::optional<DateTime> From(int year, int month, int day, int hour = 0, int minute = 0,
                                        int second = 0, int microsecond = 0);
    static DateTime Min() { return DateTime(); }
    static DateTime Max();

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;
    int microsecond() const;

    /// The same day at 00:00.
    DateTime Date() const;
    /// Clamped to the representable range.
    DateTime AddDays(int64_t days) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMicros(int64_t micros) const;

    int64_t micros() const { return micros_; }
    auto operator<=>(const DateTime&) const = default;
    TimeSpan operator-(const DateTime& other) const { return {micros_ - other.micros_}; }

private:
    explicit DateTime(int64_t micros) : micros_(micros) {}
    int64_t micros_ = 0;  // since 0001-01-01 00:00:00
};

/// The device's local clock. Real by default; tests and the play-script runner simulate it:
/// set a date-time, and from then on the clock moves only when `Advance` is called (once a
/// frame, with the frame's real seconds).
class Clock {
public:
    /// The local date and time now.
    static DateTime Now();
    /// Today at 00:00 local time.
    static DateTime Today() { return Now().Date(); }

    /// Freezes the clock at `now`; it then moves with `Advance`.
    static void Set(DateTime now);
    /// Moves a simulated clock on by `seconds`; nothing for the real clock.
    static void Advance(double seconds);
    /// Back to the system's clock.
    static void UseReal();
    static bool simulated();
};

}  // namespace eng
