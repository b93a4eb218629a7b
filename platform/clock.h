#pragma once
// The one clock of a program: wall time for dates and the time limit, monotonic time for waits.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

namespace dh3 {

struct LocalTime {
    int year = 0;     // four digits
    int month = 0;    // 1-12
    int day = 0;      // 1-31
    int weekday = 0;  // 0 = Sunday
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual LocalTime Now() = 0;
    // The wall clock as seconds since 1970, for comparing with a file's time.
    virtual std::time_t EpochSeconds();
    virtual std::int64_t MonotonicMs() = 0;
    // The visit's timers (inactivity): monotonic milliseconds, which the clock may run fast.
    virtual std::int64_t TimerMs() { return MonotonicMs(); }
    virtual void Sleep(int ms) = 0;
    // Sleeps until one of the descriptors is readable or the timeout passes; true when readable.
    // A signal also ends the wait early.
    virtual bool WaitReadable(const std::vector<int>& fds, int timeoutMs) = 0;
    // Waits as WaitReadable does, and lists in `found` the descriptors found readable (input, or a
    // hang-up).
    virtual bool WaitReadableFound(const std::vector<int>& fds, int timeoutMs, std::vector<int>& found);
    // A value that differs from moment to moment, to seed the random generator with.
    virtual std::uint32_t SeedValue() = 0;
};

// What the environment asks of the system clock, read once when the program starts. Both are
// aids for tests and for a sysop trying things out; an unset or malformed value is ignored.
//   DH3_DATE=YYYY-MM-DD HH:MM:SS  the wall clock starts at that local moment and runs on from there
//   DH3_CLOCK_RATE=n              the wall clock and the timers run n times fast (1 to 3600)
struct ClockSettings {
    std::optional<std::time_t> start;  // the wall clock's first moment; none: the real time
    int rate = 1;
};
inline constexpr int kMaxClockRate = 3600;
ClockSettings ClockSettingsFrom(const char* date, const char* rate);
ClockSettings ClockSettingsFromEnvironment();
// "YYYY-MM-DD HH:MM:SS" (or "YYYY-MM-DD", midnight) as a local moment; none when it is no such moment.
std::optional<std::time_t> ParseLocalDateTime(std::string_view text);
std::optional<int> ParseClockRate(std::string_view text);
// The fields of a local moment back to seconds since 1970 (the hundredths are dropped).
std::time_t ToEpochSeconds(const LocalTime& time);

class SystemClock final : public Clock {
  public:
    explicit SystemClock(const ClockSettings& settings = ClockSettingsFromEnvironment());
    std::uint32_t SeedValue() override;
    LocalTime Now() override;
    std::time_t EpochSeconds() override;
    std::int64_t MonotonicMs() override;
    std::int64_t TimerMs() override;
    void Sleep(int ms) override;
    bool WaitReadable(const std::vector<int>& fds, int timeoutMs) override;
    bool WaitReadableFound(const std::vector<int>& fds, int timeoutMs, std::vector<int>& found) override;

  private:
    std::int64_t WallMs();

    int rate_;
    std::int64_t realStartMs_;   // the real wall clock when the program started
    std::int64_t shownStartMs_;  // what the wall clock said then: DH3_DATE or the real time
    std::int64_t monotonicStartMs_;
};

// The clock every module uses; the system clock unless a test installs another.
Clock& CurrentClock();
void InstallClock(Clock* clock);  // nullptr puts the system clock back

}  // namespace dh3
