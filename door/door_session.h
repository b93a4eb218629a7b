#pragma once
// DoorSession: the door layer's one state: the caller, the line, the time, the screen, the input
// state and every setting of the node configuration. The game reads FirstName, LastName,
// AnsiMode, LocalMode and DefaultForeground and writes Title; everything else is the door's.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "door/caller_line.h"
#include "door/door_exit.h"
#include "door/drop_file_readers.h"
#include "door/local_ansi.h"
#include "platform/clock.h"
#include "platform/line.h"
#include "platform/tcp_address.h"

namespace dh3 {

class SysopMonitor;

// Drop-file formats, as the configuration's BBSTYPE selects them.
enum BbsTypeCode : int {
    kBbsNone = 1,
    kBbsDorinfoAlternate = 3,
    kBbsPcb12 = 4,
    kBbsWwiv = 5,
    kBbsDorinfo = 7,
    kBbsPhoenix = 8,
    kBbsWildcat = 9,
    kBbsPcb14 = 10,
    kBbsGap = 11,
    kBbsSpitfire = 12,
    kBbsGt = 13,
    kBbsDoor32 = 14,
};

// What the caller's terminal takes (CHARSET): the PC's code page 437, or UTF-8.
enum class CallerCharset { kCp437, kUtf8 };

// The title the door shows until the game sets its own.
inline constexpr const char* kInitialTitle = "Dustharrow Door Kit";

struct DoorSession {
    // The caller.
    std::string FirstName;
    std::string LastName;
    std::int16_t SecurityLevel = 0;
    std::uint8_t NodeNumber = 0;

    // The line.
    bool LocalMode = false;
    bool AnsiMode = false;
    bool ColorEnabled = false;
    std::uint8_t ComPort = 1;
    std::uint16_t BaudRate = 0;
    bool InternalComm = false;
    std::unique_ptr<Line> CallerLine;              // null in a local visit
    LineChoice CallerLineChoice;                   // which line it is
    std::optional<DropFileConnection> Connection;  // how the drop file says the caller is connected
    std::optional<TcpAddress> ConnectAddress;      // dh3 --connect: the door connects to the BBS there
    bool ShellReopen = false;
    EndReason Ending = EndReason::kNone;  // why the visit ended, for the visit log
    int LoggedNode = -1;  // the node of a visit whose start is in the visit log and whose end is not
    int VisitNode = 0;    // the node the door was started for, from its first argument (1 for /L, /S)

    // Where the door meets the machine (tests put fakes here): showing the local screen on the
    // sysop's terminal and reading the sysop's keys, and the caller's line of a remote visit.
    std::function<void()> AttachSysopTerminal;
    std::function<std::unique_ptr<Line>(const LineChoice&)> OpenCallerLine;
    std::unique_ptr<SysopMonitor> Monitor;  // the sysop's monitor of a remote visit; null when not offered

    // The time.
    LocalTime StartTime;
    std::int16_t TimeLeft = 0;
    std::int16_t TimeAdjust = 0;
    int TimeWarnMinutes = 2;
    // The caller's last key (monotonic ms, -1 before the first wait) and whether the warning that
    // the visit ends for inactivity has been given since.
    std::int64_t LastKeyMs = -1;
    bool InactivityWarned = false;

    // The screen.
    std::uint8_t CurrentForeground = 7;
    std::uint8_t CurrentBackground = 0;
    std::uint8_t DefaultForeground = 7;
    std::uint8_t DefaultBackground = 0;
    int ScreenRows = 25;
    std::string Title = kInitialTitle;
    std::int16_t LineCount = 1;
    bool StatusRedraw = true;
    bool FilterShown = false;
    LocalAnsiInterpreter LocalAnsi;

    // Input.
    std::uint8_t PendingKey = 0;
    std::string StackBuffer;
    bool StackingOn = false;
    bool FromRemote = false;
    bool FilterOn = false;

    // The node configuration.
    bool Quiet = false;
    std::string BbsFile = "E:\\RA\\DORINFO1.DEF";
    std::int16_t MaxTime = 60;
    std::string BadGuy = "Scarrow";
    std::string EndChat = "Chat mode ended!";
    bool LocalColor = true;
    std::string SysopFirst = "Nedro";
    std::string SysopLast = "Quillby";
    std::string BbsName = "Kestrelle ][ BBS";
    std::string Line1;
    std::string MaxPlays = "3";
    std::string StartCash = "100";
    std::string NextAnsi;
    std::string NextAscii;
    std::int16_t WinLevel = 50;
    std::uint16_t Locked = 0;          // a locked rate goes up to 38400
    std::int16_t InactiveMinutes = 5;  // a remote caller without a key this long is logged off; 0: never
    std::vector<std::string> ConnectAllowed;  // CONNECTALLOW: hosts besides this computer's own for --connect
    int BbsType = kBbsNone;
    std::string BbsTypeWord = "none";  // the BBSTYPE word that chose the type, for the visit log
    std::string UnknownBbsType;        // the last BBSTYPE word that named no type, for the visit log
    bool StatusOn = true;
    CallerCharset Charset = CallerCharset::kCp437;
    std::optional<std::string> UnknownCharset;  // the last CHARSET word that named none, for the visit log
    std::uint8_t StatFore = 15;
    std::uint8_t StatBack = 1;
    bool FilterAllowed = false;
    bool Color1 = false;
    bool FortyThreeLine = false;
    bool TwentyFiveExit = false;
    std::array<std::uint8_t, 16> RemapFore{};
    std::array<std::uint8_t, 8> RemapBack{};
    std::uint8_t FieldForeground = 15;
    std::uint8_t FieldBackground = 1;
    std::uint8_t FieldDoneColor = 14;

    DoorSession();
    ~DoorSession();
    DoorSession(DoorSession&&) noexcept;
    DoorSession& operator=(DoorSession&&) noexcept;
};

DoorSession& Door();
// A fresh session with every default (for tests; the line is closed and dropped).
void ResetDoorSession();

}  // namespace dh3
