// Which line the caller is on, from the node configuration and the drop file.

#include "door/caller_line.h"

#include <gtest/gtest.h>

#include "door/door_session.h"
#include "platform/connect_line.h"

namespace dh3 {
namespace {

// Each case sets local mode, INTERNAL and the drop file's connection, with ComPort always 3. Port
// is checked only for serial choices and SocketFd only for telnet sockets.
TEST(CallerLine, TheDropFileSaysHowTheCallerIsConnectedElseTheConfiguration) {
    struct Case {
        const char* what;
        bool local;
        bool internal;
        std::optional<DropFileConnection> connection;
        LineKind kind;
        int port;
        int socket;
    };
    // The first two cases have no drop-file connection: without INTERNAL the caller is on stdio;
    // with it, on the configured port 3.
    const Case cases[] = {
        {"a stdio door", false, false, std::nullopt, LineKind::kStdio, 0, -1},
        {"INTERNAL: the configured port", false, true, std::nullopt, LineKind::kSerial, 3, -1},
        {"a caller at the keyboard", true, true, DropFileConnection{DropFileComm::kTelnet, 5, std::nullopt},
         LineKind::kLocal, 0, -1},
        {"a telnet socket", false, false, DropFileConnection{DropFileComm::kTelnet, 5, std::nullopt},
         LineKind::kTelnetSocket, 0, 5},
        {"a telnet socket on descriptor 0", false, false,
         DropFileConnection{DropFileComm::kTelnet, 0, std::nullopt}, LineKind::kTelnetSocket, 0, 0},
        {"the drop file's socket, whatever the configuration", false, true,
         DropFileConnection{DropFileComm::kTelnet, 5, std::nullopt}, LineKind::kTelnetSocket, 0, 5},
        {"telnet on standard input and output", false, true,
         DropFileConnection{DropFileComm::kTelnet, -1, std::nullopt}, LineKind::kStdio, 0, -1},
        {"comm type 0 with a caller", false, true, DropFileConnection{DropFileComm::kLocal, 0, std::nullopt},
         LineKind::kStdio, 0, -1},
        {"the drop file's serial port", false, false,
         DropFileConnection{DropFileComm::kSerial, 2, std::nullopt}, LineKind::kSerial, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DoorSession door;
        door.LocalMode = c.local;
        door.InternalComm = c.internal;
        door.ComPort = 3;
        door.Connection = c.connection;
        const LineChoice choice = ChooseCallerLine(door);
        EXPECT_EQ(choice.Kind, c.kind);
        if (c.kind == LineKind::kSerial) {
            EXPECT_EQ(choice.Port, c.port);
        }
        if (c.kind == LineKind::kTelnetSocket) {
            EXPECT_EQ(choice.SocketFd, c.socket);
        }
    }
}

// A --connect address beats every kind of drop-file connection, including none and a serial port,
// even with INTERNAL set.
TEST(CallerLine, TheCommandLinesConnectionComesBeforeWhatTheDropFileSays) {
    const std::optional<DropFileConnection> connections[] = {
        std::nullopt, DropFileConnection{DropFileComm::kTelnet, 5, std::nullopt},
        DropFileConnection{DropFileComm::kTelnet, -1, std::nullopt},
        DropFileConnection{DropFileComm::kSerial, 2, std::nullopt}};
    for (const std::optional<DropFileConnection>& connection : connections) {
        // -100 labels the case with no connection; it is not a handle.
        SCOPED_TRACE(connection ? connection->Handle : -100);
        DoorSession door;
        door.InternalComm = true;
        door.Connection = connection;
        door.ConnectAddress = ParseTcpAddress("127.0.0.1:2323");
        const LineChoice choice = ChooseCallerLine(door);
        EXPECT_EQ(choice.Kind, LineKind::kConnect);
        EXPECT_EQ(choice.Address.Text(), "127.0.0.1:2323");
        EXPECT_STREQ(LineKindName(choice.Kind), "connect");
        // The connect choice is built into a ConnectLine.
        EXPECT_NE(dynamic_cast<ConnectLine*>(MakeCallerLine(choice).get()), nullptr);
    }
}

}  // namespace
}  // namespace dh3
