#include "door/caller_line.h"

#include <sys/stat.h>
#include <unistd.h>

#include "door/door_session.h"
#include "platform/connect_line.h"
#include "platform/serial_line.h"
#include "platform/stdio_line.h"
#include "platform/telnet_line.h"

namespace dh3 {

LineChoice ChooseCallerLine(const DoorSession& door) {
    if (door.LocalMode) return {LineKind::kLocal};
    // The command line's connection comes before anything the drop file says about the line.
    if (door.ConnectAddress) return {LineKind::kConnect, 0, -1, *door.ConnectAddress};
    if (door.Connection) {
        const DropFileConnection& connection = *door.Connection;
        switch (connection.Comm) {
            case DropFileComm::kSerial:
                return {LineKind::kSerial, connection.Handle};
            case DropFileComm::kTelnet:
                // A handle of -1 says the BBS put the caller on standard input and output.
                if (connection.Handle >= 0) return {LineKind::kTelnetSocket, 0, connection.Handle};
                return {LineKind::kStdio};
            case DropFileComm::kLocal:
                return {LineKind::kStdio};  // a caller with a rate, on the BBS's standard input and output
        }
    }
    // Without a word from the drop file: a stdio door, or with INTERNAL the node's serial port.
    if (door.InternalComm) return {LineKind::kSerial, door.ComPort};
    return {LineKind::kStdio};
}

const char* LineKindName(LineKind kind) {
    switch (kind) {
        case LineKind::kLocal:
            return "local";
        case LineKind::kStdio:
            return "stdio";
        case LineKind::kSerial:
            return "serial";
        case LineKind::kTelnetSocket:
            return "telnet";
        case LineKind::kConnect:
            return "connect";
    }
    return "stdio";
}

bool StandardInputCanCarryACaller() {
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) != 0) return false;
    return S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) || ::isatty(STDIN_FILENO);
}

std::unique_ptr<Line> MakeCallerLine(const LineChoice& choice) {
    switch (choice.Kind) {
        case LineKind::kStdio:
            return std::make_unique<StdioLine>(STDIN_FILENO, STDOUT_FILENO);
        case LineKind::kSerial:
            return std::make_unique<SerialLine>(choice.Port);
        case LineKind::kTelnetSocket:
            return std::make_unique<TelnetLine>(choice.SocketFd);
        case LineKind::kConnect:
            return std::make_unique<ConnectLine>(choice.Address);
        case LineKind::kLocal:
            break;
    }
    return nullptr;
}

}  // namespace dh3
