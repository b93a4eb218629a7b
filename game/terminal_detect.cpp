#include "game/terminal_detect.h"

#include <cstdint>

#include "door/com_port.h"
#include "door/terminal_input.h"
#include "platform/clock.h"

namespace dh3 {
namespace {
constexpr int kAnswerWaitMs = 500;
}  // namespace

bool DetectTerminal() {
    // DH3-Term shows code page 437: a caller whose terminal takes UTF-8 has none, and the question's
    // byte would only show on his screen as a glyph.
    if (ComCallerTakesUtf8()) return false;
    ComSendChar(16);
    Clock& clock = CurrentClock();
    const std::int64_t deadline = clock.MonotonicMs() + kAnswerWaitMs;
    while (!ComCharReady()) {
        std::int64_t left = deadline - clock.MonotonicMs();
        if (left <= 0) return false;
        WaitForInput(static_cast<int>(left));
    }
    std::uint8_t answer = 0;
    while (!ComReadChar(answer)) {
    }
    if (answer != 17) return false;
    ComSendChar(16);
    return true;
}

}  // namespace dh3
