/*
 * Keeps a start time and a count of milliseconds moved on by sleeps, waits and Advance. Now adds
 * that count to the start and lets timegm carry the overflow into minutes, hours, days and the
 * weekday. SetNow sets a new start and offsets the count so Now returns that time, while
 * MonotonicMs keeps running.
 */
#include "tests/support/fake_clock.h"

#include <ctime>
#include <stdexcept>

namespace dh3::testing {

FakeClock::FakeClock(LocalTime start) : start_(start) {}

LocalTime FakeClock::Now() {
    std::tm parts{};
    parts.tm_year = start_.year - 1900;
    parts.tm_mon = start_.month - 1;
    parts.tm_mday = start_.day;
    parts.tm_hour = start_.hour;
    parts.tm_min = start_.minute;
    parts.tm_sec = start_.second;
    // For example, 61,250 ms from a start with 0 hundredths adds 61 to tm_sec, which becomes one
    // more minute and 1 second, and gives 250 % 1000 / 10 = 25 hundredths.
    std::int64_t totalMs = elapsedMs_ + startOffsetMs_ + start_.hundredths * 10;
    parts.tm_sec += static_cast<int>(totalMs / 1000);
    // timegm treats the fields as UTC, so no daylight-saving rule shifts the result.
    timegm(&parts);  // normalises the fields
    return LocalTime{
        parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday,
        parts.tm_hour,        parts.tm_min,     parts.tm_sec,  static_cast<int>(totalMs % 1000 / 10)};
}

bool FakeClock::WaitReadable(const std::vector<int>&, int timeoutMs) {
    waitedMs_ += timeoutMs;
    // A day of waiting for a key that never comes means the test's script ran out.
    if (waitedMs_ > 24LL * 3600 * 1000) throw std::runtime_error("the test waited for input that never came");
    Advance(timeoutMs);
    return false;
}

void FakeClock::Advance(std::int64_t ms) {
    elapsedMs_ += ms;
}

void FakeClock::SetNow(const LocalTime& time) {
    start_ = time;
    // The offset cancels the milliseconds already counted, so Now starts again from exactly this
    // time.
    startOffsetMs_ = -elapsedMs_;
}

}  // namespace dh3::testing
