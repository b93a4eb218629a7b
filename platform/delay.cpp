/*
 * Pauses that flush first and can be cut short. Delay runs the before-wait hook, then returns at
 * once in fast mode or for a non-positive length; otherwise it sleeps the whole time, unless
 * SetPauseWatch has given an over test, in which case it waits on the watched descriptors in
 * slices of at most a second. These settings are file-level globals shared by every caller.
 */
#include "platform/delay.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/clock.h"
#include "platform/signals.h"

namespace dh3 {
namespace {
std::optional<bool> fastMode;
std::function<void()> beforeWaitHook;
std::function<std::vector<int>()> pauseWatched;
std::function<bool()> pauseOver;

// However long the pause, whether it is over is asked at least this often.
constexpr std::int64_t kPauseLookMs = 1000;
}  // namespace

bool FastMode() {
    // The environment is read only on first use; a SetFastMode call before or after overrides it
    // from then on.
    if (!fastMode) {
        const char* value = std::getenv("DH3_FAST");
        fastMode = value != nullptr && std::strcmp(value, "1") == 0;
    }
    return *fastMode;
}

void SetFastMode(bool fast) {
    fastMode = fast;
}

void SetBeforeWaitHook(std::function<void()> hook) {
    beforeWaitHook = std::move(hook);
}

void RunBeforeWaitHook() {
    if (beforeWaitHook) beforeWaitHook();
}

void SetPauseWatch(std::function<std::vector<int>()> watched, std::function<bool()> over) {
    pauseWatched = std::move(watched);
    pauseOver = std::move(over);
}

void Delay(int ms) {
    RunBeforeWaitHook();
    if (FastMode() || ms <= 0) return;
    Clock& clock = CurrentClock();
    if (!pauseOver) {
        clock.Sleep(ms);
        return;
    }
    const std::int64_t end = clock.MonotonicMs() + ms;
    // The time left is taken from the clock on each pass, so an early wake does not stretch the
    // pause: 2500 ms waits at most 1000, 1000, then 500.
    for (std::int64_t left = ms; left > 0; left = end - clock.MonotonicMs()) {
        if (TerminationRequested() || pauseOver()) return;
        clock.WaitReadable(pauseWatched ? pauseWatched() : std::vector<int>{},
                           static_cast<int>(std::min(left, kPauseLookMs)));
    }
}

}  // namespace dh3
