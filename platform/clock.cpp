/*
 * Implements the program's clock. The system clock records the real wall time and monotonic time
 * once, at start. It then reports wall time as a shown start (DH3_DATE or the real time) plus the
 * real time elapsed, multiplied by the rate. Timers scale the same way, while MonotonicMs and
 * Sleep stay in real time. Every wait polls the given descriptors together with the termination
 * wake descriptor, so a signal ends it early. CurrentClock hands out the static system clock
 * unless a test installs another.
 */
#include "platform/clock.h"

#include <poll.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>

#include "platform/signals.h"

namespace dh3 {
namespace {

std::int64_t RealWallMs() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

std::int64_t RealMonotonicMs() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

// Exactly `digits` decimal digits at `at` of `text`.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t digits) {
    // A span running past the text gives none, so a short text is never read past its end.
    if (at + digits > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

std::optional<std::time_t> ParseLocalDateTime(std::string_view text) {
    // Only lengths 10 and 19 pass, so every fixed position checked below lies inside the text.
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (text[4] != '-' || text[7] != '-') return std::nullopt;
    auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    std::optional<int> hour = 0, minute = 0, second = 0;
    if (text.size() == 19) {
        if (text[10] != ' ' || text[13] != ':' || text[16] != ':') return std::nullopt;
        hour = Digits(text, 11, 2);
        minute = Digits(text, 14, 2);
        second = Digits(text, 17, 2);
    }
    if (!year || !month || !day || !hour || !minute || !second || *year < 1970) return std::nullopt;
    std::tm parts{};
    parts.tm_year = *year - 1900;
    parts.tm_mon = *month - 1;
    parts.tm_mday = *day;
    parts.tm_hour = *hour;
    parts.tm_min = *minute;
    parts.tm_sec = *second;
    // With -1, mktime itself decides whether summer time applies to that local moment.
    parts.tm_isdst = -1;
    // A copy taken before mktime normalizes the fields in place. Any field that moved shows the
    // moment did not exist: hour 25 comes back as hour 1 of the next day, and is refused.
    const std::tm asked = parts;
    const std::time_t seconds = std::mktime(&parts);
    // mktime moves a day or an hour that does not exist (30 February, 25:00, the hour skipped
    // in spring) to one that does: such a moment is refused.
    if (seconds < 0 || parts.tm_year != asked.tm_year || parts.tm_mon != asked.tm_mon ||
        parts.tm_mday != asked.tm_mday || parts.tm_hour != asked.tm_hour || parts.tm_min != asked.tm_min ||
        parts.tm_sec != asked.tm_sec) {
        return std::nullopt;
    }
    return seconds;
}

std::optional<int> ParseClockRate(std::string_view text) {
    int rate = 0;
    const char* end = text.data() + text.size();
    // Trailing text such as "10x" leaves stop short of end. A value such as 0 or 5000 falls
    // outside 1 to kMaxClockRate. Both give none.
    auto [stop, error] = std::from_chars(text.data(), end, rate);
    if (text.empty() || error != std::errc{} || stop != end || rate < 1 || rate > kMaxClockRate) {
        return std::nullopt;
    }
    return rate;
}

ClockSettings ClockSettingsFrom(const char* date, const char* rate) {
    ClockSettings settings;
    // An unset variable keeps the default. A malformed date leaves start empty, so the real time
    // is used.
    if (date != nullptr) settings.start = ParseLocalDateTime(date);
    // A malformed rate falls back to 1, the real speed.
    if (rate != nullptr) settings.rate = ParseClockRate(rate).value_or(1);
    return settings;
}

ClockSettings ClockSettingsFromEnvironment() {
    return ClockSettingsFrom(std::getenv("DH3_DATE"), std::getenv("DH3_CLOCK_RATE"));
}

std::time_t ToEpochSeconds(const LocalTime& time) {
    std::tm parts{};
    parts.tm_year = time.year - 1900;
    parts.tm_mon = time.month - 1;
    parts.tm_mday = time.day;
    parts.tm_hour = time.hour;
    parts.tm_min = time.minute;
    parts.tm_sec = time.second;
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

std::time_t Clock::EpochSeconds() {
    return ToEpochSeconds(Now());
}

// The start times are read once here; every later reading scales the time elapsed since then.
SystemClock::SystemClock(const ClockSettings& settings)
    : rate_(settings.rate),
      realStartMs_(RealWallMs()),
      shownStartMs_(settings.start ? *settings.start * 1000 : realStartMs_),
      monotonicStartMs_(RealMonotonicMs()) {}

std::int64_t SystemClock::WallMs() {
    // With rate 60, two real seconds after start give the shown start plus 120000 ms.
    return shownStartMs_ + (RealWallMs() - realStartMs_) * rate_;
}

LocalTime SystemClock::Now() {
    const std::int64_t ms = WallMs();
    // For example, 1234567 ms gives 1234 seconds and 567 ms, which is 56 hundredths.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday,
                     parts.tm_hour,        parts.tm_min,     parts.tm_sec,  static_cast<int>(ms % 1000 / 10)};
}

std::time_t SystemClock::EpochSeconds() {
    // Taken straight from the milliseconds, without the base class's round trip through local
    // fields and mktime.
    return static_cast<std::time_t>(WallMs() / 1000);
}

std::int64_t SystemClock::TimerMs() {
    // Only the elapsed part is multiplied, so at rate 1 this equals the real monotonic clock.
    return monotonicStartMs_ + (RealMonotonicMs() - monotonicStartMs_) * rate_;
}

std::uint32_t SystemClock::SeedValue() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // Only the low 32 bits of the microseconds are kept; they change from moment to moment.
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

std::int64_t SystemClock::MonotonicMs() {
    return RealMonotonicMs();
}

void SystemClock::Sleep(int ms) {
    // The end is fixed once, so a wait cut short by a signal resumes only for the time left.
    std::int64_t end = MonotonicMs() + ms;
    for (std::int64_t left = ms; left > 0; left = end - MonotonicMs()) {
        WaitReadable({}, static_cast<int>(left));
        if (TerminationRequested()) return;  // the caller looks at it at once
    }
}

namespace {

// The descriptors that are readable (or have hung up) now; the wait for them was `poll`'s.
void ListReadable(const std::vector<pollfd>& set, std::vector<int>& found) {
    found.clear();
    for (const pollfd& entry : set) {
        // The wake descriptor only ends waits; it is never reported as a caller's input.
        if (entry.fd >= 0 && entry.revents != 0 && entry.fd != TerminationWakeFd()) found.push_back(entry.fd);
    }
}

std::vector<pollfd> PollSet(const std::vector<int>& fds) {
    std::vector<pollfd> set;
    for (int fd : fds) {
        if (fd >= 0) set.push_back(pollfd{fd, POLLIN, 0});
    }
    // With it in the set, a termination request ends any wait, even one on no descriptors.
    if (TerminationWakeFd() >= 0) set.push_back(pollfd{TerminationWakeFd(), POLLIN, 0});
    return set;
}

}  // namespace

// A clock that waits in its own way looks afterwards at what has become readable.
bool Clock::WaitReadableFound(const std::vector<int>& fds, int timeoutMs, std::vector<int>& found) {
    const bool ready = WaitReadable(fds, timeoutMs);
    std::vector<pollfd> set = PollSet(fds);
    // A zero timeout makes this only a look at what is readable now, without waiting again.
    if (poll(set.data(), set.size(), 0) <= 0) set.clear();
    ListReadable(set, found);
    return ready;
}

bool SystemClock::WaitReadable(const std::vector<int>& fds, int timeoutMs) {
    std::vector<int> found;
    return WaitReadableFound(fds, timeoutMs, found);
}

bool SystemClock::WaitReadableFound(const std::vector<int>& fds, int timeoutMs, std::vector<int>& found) {
    std::vector<pollfd> set = PollSet(fds);
    int ready = poll(set.data(), set.size(), timeoutMs);
    // On a timeout or an error nothing is listed, even though an error still returns true.
    if (ready <= 0) set.clear();
    ListReadable(set, found);
    return ready != 0;  // input, a signal, or an interrupted wait
}

namespace {
// Built during static initialization, so the environment is read once, before main runs.
SystemClock systemClock;
Clock* installed = nullptr;
}  // namespace

Clock& CurrentClock() {
    return installed ? *installed : systemClock;
}
void InstallClock(Clock* clock) {
    installed = clock;
}

}  // namespace dh3
