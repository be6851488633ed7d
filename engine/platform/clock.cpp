/*
 * Converts calendar fields to a count of microseconds since 0001-01-01 and back, and supplies the
 * current time. DateTime::From builds the count through DaysFromCivil, the date accessors undo it
 * through CivilFromDays, and the Add methods end in AddMicros, which clamps to the supported
 * range. Clock::Now gives either the system's local time or a simulated time; the choice and the
 * simulated value sit in one static ClockState shared by the Clock functions.
 */
#include "engine/platform/clock.h"

#include <sys/time.h>

#include <algorithm>
#include <cmath>
#include <ctime>

namespace eng {
namespace {

constexpr int64_t kMicrosPerDay = 86400LL * 1000000LL;

// Days since 0001-01-01 of a proleptic Gregorian date (H. Hinnant's civil algorithm, shifted).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years run from March here, which puts the leap day last, so January and February belong to
    // the year before. For 0001-01-01, y becomes 0 and doe 306, and 306 - 719468 + 719162 gives
    // day 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468 + 719162;  // 719162: 0001-01-01 → 1970
}

struct Civil {
    int year;
    int month;
    int day;
};

Civil CivilFromDays(int64_t days) {
    // Undoes DaysFromCivil: day 0 gives z = 306, yoe 0 and mp 10, hence month 1, day 1, and
    // January moves the year from 0 to 1.
    const int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// `month` indexes the table and must be 1 to 12; From checks that before its condition reaches
// this call.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Rounds down where plain division rounds toward zero, so -90 minutes become -2 whole hours with a
// MinutesPart of 30.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

struct ClockState {
    bool simulated = false;
    DateTime now;
};
ClockState& State() {
    static ClockState s;
    return s;
}

}  // namespace

int64_t TimeSpan::WholeHours() const { return FloorDiv(micros, 3600LL * 1000000LL); }
int64_t TimeSpan::MinutesPart() const {
    const int64_t minutes = FloorDiv(micros, 60LL * 1000000LL);
    return ((minutes % 60) + 60) % 60;
}

std::optional<DateTime> DateTime::From(int year, int month, int day, int hour, int minute,
                                       int second, int microsecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || microsecond < 0 || microsecond > 999999)
        return std::nullopt;
    const int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return DateTime(days * kMicrosPerDay + ((hour * 60LL + minute) * 60LL + second) * 1000000LL +
                    microsecond);
}

DateTime DateTime::Max() { return *From(9999, 12, 31, 23, 59, 59, 999999); }

int DateTime::year() const { return CivilFromDays(micros_ / kMicrosPerDay).year; }
int DateTime::month() const { return CivilFromDays(micros_ / kMicrosPerDay).month; }
int DateTime::day() const { return CivilFromDays(micros_ / kMicrosPerDay).day; }
int DateTime::hour() const { return static_cast<int>(micros_ % kMicrosPerDay / 3600000000LL); }
int DateTime::minute() const { return static_cast<int>(micros_ % 3600000000LL / 60000000LL); }
int DateTime::second() const { return static_cast<int>(micros_ % 60000000LL / 1000000LL); }
int DateTime::microsecond() const { return static_cast<int>(micros_ % 1000000LL); }

DateTime DateTime::Date() const { return DateTime(micros_ - micros_ % kMicrosPerDay); }

DateTime DateTime::AddMicros(int64_t micros) const {
    const int64_t max = Max().micros_;
    // Compares against the room left instead of adding first, so the sum cannot overflow.
    if (micros > 0 && micros_ > max - micros) return Max();
    if (micros < 0 && micros_ < -micros) return Min();
    return DateTime(micros_ + micros);
}

DateTime DateTime::AddDays(int64_t days) const {
    // One day more than the whole range: enough to reach either end from any date, yet small
    // enough that the product fits in 64 bits.
    const int64_t limit = Max().micros_ / kMicrosPerDay + 1;
    return AddMicros(std::clamp<int64_t>(days, -limit, limit) * kMicrosPerDay);
}

DateTime DateTime::AddSeconds(double seconds) const {
    const double us = std::round(seconds * 1e6);
    // Out-of-range values must be caught before the cast to int64_t, which is undefined for them.
    // NaN gives Min.
    if (!(us < 9e18)) return us > 0 ? Max() : Min();  // also NaN
    if (us <= -9e18) return Min();
    return AddMicros(static_cast<int64_t>(us));
}

DateTime Clock::Now() {
    if (State().simulated) return State().now;
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    const std::time_t secs = tv.tv_sec;
    localtime_r(&secs, &tm);
    // A leap second (tm_sec 60) reads as :59.
    return DateTime::From(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                          std::min(tm.tm_sec, 59), static_cast<int>(tv.tv_usec))
        .value_or(DateTime());
}

void Clock::Set(DateTime now) {
    State().simulated = true;
    State().now = now;
}

void Clock::Advance(double seconds) {
    // Has no effect on the real clock, and simulated time never runs backwards here.
    if (State().simulated && seconds > 0) State().now = State().now.AddSeconds(seconds);
}

void Clock::UseReal() { State().simulated = false; }
bool Clock::simulated() { return State().simulated; }

}  // namespace eng
