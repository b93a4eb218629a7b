#pragma once
// The readers of the BBS drop files: each takes the file's bytes (and what it needs from outside)
// and returns what the file says about the caller. None of them touches the session, the screen or
// the disk; ReadDropFile finds the file and puts the fields into the session.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace dh3 {

// How the caller is connected, for a format that says it (DOOR32.SYS).
enum class DropFileComm { kLocal = 0, kSerial = 1, kTelnet = 2 };
struct DropFileConnection {
    DropFileComm Comm = DropFileComm::kLocal;
    int Handle = -1;  // the socket's descriptor, or the serial port's number
    // A telnet connection's handle as the file wrote it when it names no descriptor (not a number,
    // below -1 or beyond an int); Handle is then -1.
    std::optional<std::string> UnusableHandle;

    bool operator==(const DropFileConnection&) const = default;
};

// What a drop file says about the caller. The fields every format gives are plain; the others
// are empty when the format leaves the session's value alone.
struct DropFileFields {
    std::string FirstName;       // at most 30 characters
    std::string LastName;        // at most 30 characters
    std::int16_t TimeLeft = 0;   // minutes
    std::uint16_t BaudRate = 0;  // 0 for a caller at the local keyboard
    std::int16_t SecurityLevel = 0;
    std::optional<std::uint8_t> ComPort;
    std::optional<bool> AnsiMode;
    std::optional<bool> LocalMode;
    std::optional<std::uint8_t> NodeNumber;
    // Lines the reader shows on the local screen while it reads.
    std::vector<std::string> LocalLines;
    std::optional<DropFileConnection> Connection = {};
};

// DORINFOx.DEF (QuickBBS, RemoteAccess, RBBS-PC). The node number comes from the program's first
// command-line argument, which the BBS sets to the node.
DropFileFields ReadDorinfo(std::string_view text, std::string_view firstArgument);
// PCBOARD.SYS of PCBoard 12 and of PCBoard 14. A time left out of range is a run-time range-check
// error naming the file; a PCBoard 12 file shorter than its 128-byte record is a disk read error.
DropFileFields ReadPcBoard12(std::string_view bytes, const std::string& fileName);
DropFileFields ReadPcBoard14(std::string_view bytes, const std::string& fileName);
// CHAIN.TXT (WWIV).
DropFileFields ReadChainTxt(std::string_view text);
// INFO.BBS (Phoenix).
DropFileFields ReadInfoBbs(std::string_view text);
// CALLINFO.BBS (Wildcat).
DropFileFields ReadCallInfo(std::string_view text);
// DOOR.SYS (GAP and the many BBSes that write the same file).
DropFileFields ReadDoorSys(std::string_view text);
// DOOR32.SYS (Synchronet, Mystic, ENiGMA½, WWIV 5 and others): the caller and how the caller is
// connected.
DropFileFields ReadDoor32Sys(std::string_view text);
// SFDOORS.DAT (Spitfire). Its port, time and security lines must hold integers: other text there is
// a run-time numeric-format error naming the file.
DropFileFields ReadSfDoors(std::string_view text, const std::string& fileName);
// GTUSER.BBS (GT-Power). The file holds the logon time, so the time left depends on the clock.
DropFileFields ReadGtUser(std::string_view text, const LocalTime& now);

}  // namespace dh3
