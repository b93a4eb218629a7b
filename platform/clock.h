#pragma once
// The one clock of a program: wall time for dates and the time limit, monotonic time for waits.

#include <cstdint>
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
    virtual std::int64_t MonotonicMs() = 0;
    virtual void Sleep(int ms) = 0;
    // Sleeps until one of the descriptors is readable or the timeout passes; true when readable.
    // A signal also ends the wait early.
    virtual bool WaitReadable(const std::vector<int>& fds, int timeoutMs) = 0;
    // A value that differs from moment to moment, to seed the random generator with.
    virtual std::uint32_t SeedValue() = 0;
};

class SystemClock final : public Clock {
  public:
    std::uint32_t SeedValue() override;
    LocalTime Now() override;
    std::int64_t MonotonicMs() override;
    void Sleep(int ms) override;
    bool WaitReadable(const std::vector<int>& fds, int timeoutMs) override;
};

// The clock every module uses; the system clock unless a test installs another.
Clock& CurrentClock();
void InstallClock(Clock* clock);  // nullptr puts the system clock back

}  // namespace dh3
