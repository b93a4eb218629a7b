#include "door/sysop_shell.h"

#include "door/carrier.h"
#include "door/com_port.h"
#include "door/door_session.h"
#include "door/sysop_monitor.h"
#include "platform/shell_command.h"

namespace dh3 {

// The caller's line stays open while the shell runs: a line on standard input and output cannot
// be handed back and taken again, and a serial port keeps its connection and gathers the caller's
// keys meanwhile. So no port is ever reopened after a shell, and ShellReopen stays false.
void SysopShell() {
    DoorSession& door = Door();
    // The stand-by line reaches the caller before the door stops for the shell.
    if (!door.LocalMode) ComFlushOutput();
    if (SysopMonitor* monitor = AttachedSysopMonitor()) {
        // The sysop watches from a monitor: the shell runs on its terminal while the visit waits,
        // and a hang-up meanwhile still ends the visit within a second.
        monitor->RunShell(CheckCarrier);
    } else {
        RunSysopShell();
    }
    CheckCarrier();
}

}  // namespace dh3
