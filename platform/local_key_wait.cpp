#include "platform/local_key_wait.h"

#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/local_console.h"

namespace dh3 {
namespace {
// An upper bound on one sleep: a key source without a descriptor is looked at this often.
constexpr int kLongestSleepMs = 1000;
}  // namespace

std::optional<std::uint8_t> WaitLocalKey() {
    LocalKeyboard& keyboard = Console().Keyboard;
    RunBeforeWaitHook();
    for (;;) {
        if (keyboard.KeyPressed()) return keyboard.ReadKey();
        if (keyboard.AtEnd()) return std::nullopt;
        CurrentClock().WaitReadable({keyboard.WaitFd()}, kLongestSleepMs);
    }
}

}  // namespace dh3
