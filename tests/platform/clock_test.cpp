/*
 * Tests the clock settings and the clock built from them. ParseLocalDateTime accepts only
 * "YYYY-MM-DD" or "YYYY-MM-DD HH:MM:SS" naming a local moment that exists, and a date alone means
 * midnight. ParseClockRate accepts a plain whole number from 1 to 3600. ClockSettingsFrom gives no
 * start and rate 1 for unset or malformed values. A SystemClock built from settings starts its
 * wall clock at the start given and runs the wall clock and timers at the rate, while its
 * monotonic time and its sleep stay real.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dh3 {
namespace {

// A local moment as the clock's fields say it.
std::string Fields(std::time_t seconds) {
    // Converting back through localtime_r and strftime checks a parsed time by the local fields it
    // names, not by an epoch number that would change with the time zone.
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

TEST(ClockSettings, ADateIsALocalMomentThatExists) {
    // A nullptr expectation means the text must be refused. The 2028 leap day passes while
    // 2027-02-29 and 2026-04-31 do not, so a day past the month's end is refused rather than
    // rolled into the next month. The format is strict: two-digit fields, seconds required once a
    // time is given, and no "T", blank or sign around it.
    const std::pair<const char*, const char*> cases[] = {
        {"2026-03-05 10:00:00", "2026-03-05 10:00:00"},
        {"2028-02-29 23:59:59", "2028-02-29 23:59:59"},
        {"1999-12-31", "1999-12-31 00:00:00"},
        {"2027-02-29 10:00:00", nullptr},  // no such day
        {"2026-04-31", nullptr},
        {"2026-13-01 10:00:00", nullptr},
        {"2026-00-10 10:00:00", nullptr},
        {"2026-03-05 24:00:00", nullptr},
        {"2026-03-05 10:60:00", nullptr},
        {"1969-12-31 23:59:59", nullptr},  // before the clock's first second
        {"2026-03-05T10:00:00", nullptr},
        {"2026-3-5 10:00:00", nullptr},
        {"2026-03-05 10:00", nullptr},
        {"2026-03-05 10:00:00 ", nullptr},
        {"+2026-03-05", nullptr},
        {"", nullptr},
        {"yesterday", nullptr},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const std::optional<std::time_t> parsed = ParseLocalDateTime(text);
        if (expected == nullptr) {
            EXPECT_EQ(parsed, std::nullopt);
        } else {
            // ASSERT rather than EXPECT, so *parsed is never read when parsing failed.
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(Fields(*parsed), expected);
        }
    }
}

TEST(ClockSettings, ARateIsAWholeNumberFromOneToTheMost) {
    // Only digits count, and only from 1 to 3600. A leading blank, an exponent, a trailing letter
    // or a number too big for int is refused rather than cut or wrapped.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1", 1},
        {"60", 60},
        {"3600", 3600},
        {"0", std::nullopt},
        {"-5", std::nullopt},
        {"3601", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"6x", std::nullopt},
        {" 6", std::nullopt},
        {"1e3", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseClockRate(text), expected);
    }
}

TEST(ClockSettings, UnsetOrMalformedValuesLeaveTheRealClock) {
    const ClockSettings unset = ClockSettingsFrom(nullptr, nullptr);
    EXPECT_EQ(unset.start, std::nullopt);
    EXPECT_EQ(unset.rate, 1);
    // February 30 does not exist and "fast" is no number, so both fall back.
    const ClockSettings malformed = ClockSettingsFrom("2026-02-30 10:00:00", "fast");
    EXPECT_EQ(malformed.start, std::nullopt);
    EXPECT_EQ(malformed.rate, 1);
    const ClockSettings both = ClockSettingsFrom("2026-03-05 10:00:00", "60");
    EXPECT_EQ(both.start, ParseLocalDateTime("2026-03-05 10:00:00"));
    EXPECT_EQ(both.rate, 60);
}

TEST(SystemClock, TheWallClockStartsAtTheDateGiven) {
    const std::time_t start = *ParseLocalDateTime("2026-03-05 10:00:00");
    SystemClock clock(ClockSettings{start, 1});
    const LocalTime now = clock.Now();
    EXPECT_EQ(now.year, 2026);
    EXPECT_EQ(now.month, 3);
    EXPECT_EQ(now.day, 5);
    EXPECT_EQ(now.weekday, 4);  // a Thursday
    EXPECT_EQ(now.hour, 10);
    EXPECT_EQ(now.minute, 0);
    // The date, hour and minute fields match the start exactly, so converting them back differs
    // from start only by the seconds that have passed.
    EXPECT_GE(clock.EpochSeconds(), start);
    EXPECT_EQ(ToEpochSeconds(now), start + now.second);
}

TEST(SystemClock, AtAFasterRateTheWallClockAndTheTimersRunAhead) {
    const std::time_t start = *ParseLocalDateTime("2026-03-05 10:00:00");
    SystemClock clock(ClockSettings{start, 60});
    const std::int64_t timerBefore = clock.TimerMs();
    const std::int64_t monotonicBefore = clock.MonotonicMs();
    clock.Sleep(100);
    const std::int64_t monotonicSlept = clock.MonotonicMs() - monotonicBefore;
    // The monotonic clock and the sleep itself are real; the timers and the wall clock 60 times as fast.
    EXPECT_GE(monotonicSlept, 100);
    // 100 real milliseconds at rate 60 make at least 6000 timer milliseconds and 6 wall-clock
    // seconds; the wall clock is checked against 5, one below.
    EXPECT_GE(clock.TimerMs() - timerBefore, 60 * 100);
    EXPECT_GE(clock.EpochSeconds() - start, 5);
}

}  // namespace
}  // namespace dh3
