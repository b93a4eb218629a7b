#include "platform/local_key_wait.h"

#include "platform/clock.h"
#include "platform/delay.h"
#include "platform/local_console.h"
#include "platform/signals.h"

namespace dh3 {
namespace {
// An upper bound on one sleep: a key source without a descriptor is looked at this often.
constexpr int kLongestSleepMs = 1000;
}  // namespace

std::optional<std::uint8_t> WaitLocalKey() {
    LocalKeyboard& keyboard = Console().Keyboard;
    for (;;) {
        // Shows the screen as it stands, also after the terminal changed its size.
        RunBeforeWaitHook();
        // A request to end wins over keys typed before it.
        if (TerminationRequested()) return std::nullopt;
        if (keyboard.KeyPressed()) return keyboard.ReadKey();
        if (LocalKeysEnded()) return std::nullopt;
        CurrentClock().WaitReadable({keyboard.WaitFd()}, kLongestSleepMs);
    }
}

bool LocalKeysEnded() {
    // A hang-up or a request to end leaves no one to type.
    return Console().Keyboard.AtEnd() || TerminationRequested();
}

}  // namespace dh3
