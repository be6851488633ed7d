/*
 * Checks calendar arithmetic, the difference between two times, and a process-wide clock that
 * follows the system or a simulated time. The first two tests work on plain values. The last one
 * switches the static clock, so it ends by going back to real time.
 */
#include "engine/platform/clock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "tests/test_support.h"

namespace {

using eng::Clock;
using eng::DateTime;

using test_support::At;

TEST(DateTime, CalendarArithmetic) {
    const DateTime t = At(2024, 2, 28, 23, 59, 30);
    EXPECT_EQ(t.AddDays(1), At(2024, 2, 29, 23, 59, 30));
    EXPECT_EQ(t.AddDays(2), At(2024, 3, 1, 23, 59, 30));
    EXPECT_EQ(At(2026, 12, 31, 10, 0, 0).AddDays(1), At(2027, 1, 1, 10, 0, 0));
    EXPECT_EQ(t.AddSeconds(45), At(2024, 2, 29, 0, 0, 15));
    EXPECT_EQ(t.Date(), At(2024, 2, 28, 0, 0, 0));
    EXPECT_LT(DateTime::Min(), t);
    EXPECT_EQ(DateTime::Min().year(), 1);
    // Arithmetic past either end of the range stops at that end.
    EXPECT_EQ(DateTime::Max().AddDays(1), DateTime::Max());
    EXPECT_EQ(DateTime::Min().AddSeconds(-1), DateTime::Min());
    EXPECT_FALSE(DateTime::From(2023, 2, 29).has_value());
    EXPECT_FALSE(DateTime::From(2026, 4, 31).has_value());
    EXPECT_TRUE(DateTime::From(2000, 2, 29).has_value());
    // 1900 divides by 100 but not by 400, so it has no 29 February.
    EXPECT_FALSE(DateTime::From(1900, 2, 29).has_value());
}

TEST(DateTime, TimeToTheNextMidnightInWholeHoursAndMinutes) {
    struct Case {
        DateTime now;
        int64_t hours;
        int64_t minutes;
    };
    for (const Case& c :
         {Case{At(2026, 12, 23, 0, 1, 30), 23, 58}, Case{At(2026, 12, 23, 18, 57, 0), 5, 3},
          Case{At(2026, 12, 23, 23, 59, 59), 0, 0}, Case{At(2026, 12, 23, 0, 0, 0), 24, 0}}) {
        // From 0:01:30 there are 23:58:30 left, read as 23 and 58; at midnight itself a full 24
        // hours remain.
        const auto left = c.now.Date().AddDays(1) - c.now;
        EXPECT_EQ(left.WholeHours(), c.hours);
        EXPECT_EQ(left.MinutesPart(), c.minutes);
    }
    EXPECT_DOUBLE_EQ((At(2026, 1, 2, 0, 0, 0) - At(2026, 1, 1, 12, 0, 0)).TotalHours(), 12.0);
    const auto back = At(2026, 1, 1, 0, 0, 0) - At(2026, 1, 1, 1, 30, 0);
    // WholeHours rounds down, so -1.5 hours gives -2.
    EXPECT_EQ(back.WholeHours(), -2);
    EXPECT_DOUBLE_EQ(back.TotalMinutes(), -90.0);
}

TEST(Clock, RealByDefaultSimulatedWhenSetAndThenMovesOnlyWithFrames) {
    Clock::UseReal();
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    EXPECT_EQ(Clock::Now().year(), tm.tm_year + 1900);
    EXPECT_EQ(Clock::Today().hour(), 0);

    Clock::Set(At(2026, 12, 23, 23, 59, 59));
    EXPECT_TRUE(Clock::simulated());
    EXPECT_EQ(Clock::Now(), At(2026, 12, 23, 23, 59, 59));
    // 120 steps of 1/60 s make 2 s, from 23:59:59 to 00:00:01. Steps each cut down to a coarser
    // unit would fall short and leave second() at 0.
    for (int frame = 0; frame < 120; ++frame) Clock::Advance(1.0 / 60.0);
    EXPECT_EQ(Clock::Now().second(), 1);
    EXPECT_EQ(Clock::Today(), At(2026, 12, 24, 0, 0, 0));
    Clock::UseReal();
    EXPECT_FALSE(Clock::simulated());
}

}  // namespace
