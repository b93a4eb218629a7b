#pragma once
// Which line the caller is on, decided in one place from the node configuration and the drop file:
// no line (a caller at this computer's keyboard), the door's standard input and output, a serial
// port the door drives itself, a telnet socket the BBS handed over, or a connection the door opens
// to the BBS itself (dh3 --connect).

#include <memory>

#include "platform/line.h"
#include "platform/tcp_address.h"

namespace dh3 {

struct DoorSession;

enum class LineKind {
    kLocal,         // the caller sits at the BBS's own keyboard: no line
    kStdio,         // the BBS connects the caller to standard input and output
    kSerial,        // the door drives the serial port COM1-COM4 itself
    kTelnetSocket,  // an inherited socket descriptor that speaks telnet
    kConnect,       // a TCP connection the door opens to the BBS, plain bytes
};

struct LineChoice {
    LineKind Kind = LineKind::kStdio;
    int Port = 0;          // kSerial: 1 to 4
    int SocketFd = -1;     // kTelnetSocket: the inherited descriptor
    TcpAddress Address{};  // kConnect: where the BBS waits for the door
};

LineChoice ChooseCallerLine(const DoorSession& door);

// The kind's word in DH3.LOG: local, stdio, serial, telnet or connect.
const char* LineKindName(LineKind kind);

// Whether standard input can be a caller's connection: a terminal, a pipe or a socket (not
// /dev/null or a file).
bool StandardInputCanCarryACaller();

// The line of the choice, not yet opened; null for a local visit.
std::unique_ptr<Line> MakeCallerLine(const LineChoice& choice);

}  // namespace dh3
