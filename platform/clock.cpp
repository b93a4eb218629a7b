#include "platform/clock.h"

#include <poll.h>

#include <chrono>
#include <ctime>

#include "platform/signals.h"

namespace dh3 {

LocalTime SystemClock::Now() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    auto sinceEpoch = now.time_since_epoch();
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
    return LocalTime{parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_wday,
                     parts.tm_hour,        parts.tm_min,     parts.tm_sec,  static_cast<int>(ms / 10)};
}

std::uint32_t SystemClock::SeedValue() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

std::int64_t SystemClock::MonotonicMs() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

void SystemClock::Sleep(int ms) {
    std::int64_t end = MonotonicMs() + ms;
    for (std::int64_t left = ms; left > 0; left = end - MonotonicMs()) {
        WaitReadable({}, static_cast<int>(left));
        if (TerminationRequested()) return;  // the caller looks at it at once
    }
}

bool SystemClock::WaitReadable(const std::vector<int>& fds, int timeoutMs) {
    std::vector<pollfd> set;
    for (int fd : fds) {
        if (fd >= 0) set.push_back(pollfd{fd, POLLIN, 0});
    }
    if (TerminationWakeFd() >= 0) set.push_back(pollfd{TerminationWakeFd(), POLLIN, 0});
    int ready = poll(set.data(), set.size(), timeoutMs);
    return ready != 0;  // input, a signal, or an interrupted wait
}

namespace {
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
