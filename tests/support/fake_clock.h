#pragma once
// A clock for tests: time stands still until a sleep or a wait moves it on, so time limits and
// pauses are tested without waiting.

#include "platform/clock.h"

namespace dh3::testing {

class FakeClock final : public Clock {
  public:
    explicit FakeClock(LocalTime start = LocalTime{2026, 3, 5, 4, 10, 0, 0, 0});
    LocalTime Now() override;
    std::int64_t MonotonicMs() override { return elapsedMs_; }
    void Sleep(int ms) override { Advance(ms); }
    bool WaitReadable(const std::vector<int>& fds, int timeoutMs) override;
    std::uint32_t SeedValue() override { return static_cast<std::uint32_t>(elapsedMs_); }

    void Advance(std::int64_t ms);
    void SetNow(const LocalTime& time);
    // How long waits for input have slept in all.
    std::int64_t WaitedMs() const { return waitedMs_; }

  private:
    LocalTime start_;
    std::int64_t elapsedMs_ = 0;
    std::int64_t startOffsetMs_ = 0;
    std::int64_t waitedMs_ = 0;
};

}  // namespace dh3::testing
