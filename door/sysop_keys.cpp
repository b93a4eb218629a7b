/*
 * Serves an extended local key as a sysop action and says whether it was one, so TakeLocalKey can
 * return any other scan code as an ordinary key. Shell, chat and help run to their end inside the
 * call; the time and filter keys only change session state.
 */
#include "door/sysop_keys.h"

#include "door/carrier.h"
#include "door/door_session.h"
#include "door/sysop_chat.h"
#include "door/sysop_help.h"
#include "door/sysop_monitor.h"
#include "door/sysop_shell.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"
#include "platform/local_console.h"

namespace dh3 {
namespace {
constexpr std::uint8_t kAltD = 32;
constexpr std::uint8_t kAltC = 46;
constexpr std::uint8_t kUpArrow = 72;
constexpr std::uint8_t kDownArrow = 80;
constexpr std::uint8_t kAltF = 33;
constexpr std::uint8_t kAltI = 23;
constexpr std::uint8_t kAltH = 35;
}  // namespace

bool HandleSysopKey(std::uint8_t scanCode) {
    DoorSession& door = Door();
    switch (scanCode) {
        case kAltD:
            DoorWriteLn("");
            DoorWriteLn("Sysop dropping to Dos, please stand-by....");
            SysopShell();
            return true;
        case kAltC:
            SysopChat();
            return true;
        case kUpArrow:
            // Each press moves TimeAdjust by two; the cast narrows the promoted int sum back to
            // int16.
            door.TimeAdjust = static_cast<std::int16_t>(door.TimeAdjust + 2);
            return true;
        case kDownArrow:
            door.TimeAdjust = static_cast<std::int16_t>(door.TimeAdjust - 2);
            return true;
        case kAltF:
            door.FilterOn = !door.FilterOn;
            return true;
        case kAltI: {
            // Waits for one more key on the local keyboard and throws it away. A hang-up still
            // ends the visit, and a monitor that leaves meanwhile ends the wait.
            LocalKeyboard& keyboard = Console().Keyboard;
            // The wait also stops when HasSource is false and no monitor is attached.
            while (!keyboard.KeyPressed() && !keyboard.AtEnd() &&
                   (keyboard.HasSource() || AttachedSysopMonitor() != nullptr)) {
                CheckCarrier();
                WaitForInput(1000);
            }
            // A zero first byte is an extended key; its scan code is read too, so it is not left
            // behind as the next key.
            if (keyboard.ReadKey() == 0) keyboard.ReadKey();
            return true;
        }
        case kAltH:
            SysopHelpWindow();
            return true;
        default:
            return false;
    }
}

}  // namespace dh3
