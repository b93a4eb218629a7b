#pragma once
// What the sysop answers for one node, in the setup dialogue or on dh3init's command line, the
// rules an answer must keep, and the BBS types offered.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door/drop_file_formats.h"

namespace dh3 {

// How the caller reaches the door, by the number the sysop types; the recommended answer first.
inline constexpr int kCommByBbs = 1;       // the BBS connects the caller on standard input/output
inline constexpr int kCommSerialPort = 2;  // the door drives the serial port itself (INTERNAL)
inline constexpr int kLineModeTall = 1;    // EGA 43 / VGA 50 lines
inline constexpr int kLineModeNormal = 2;  // 25 lines

// The limits of the answers, the same in the dialogue and on the command line.
inline constexpr int kMaxNodes = 99;
inline constexpr int kBbsFileLength = 50;
inline constexpr int kBbsNameLength = 30;
inline constexpr int kSysopNameLength = 15;
inline constexpr std::int32_t kMaxLockedBaud = 38400;
inline constexpr std::int32_t kLongestMaxTime = 1440;  // a day

// A new node's answers start from these values; an existing DH3<node>.CFG gives its own.
struct NodeAnswers {
    int BbsType = 1;      // a number BbsTypeChoiceFor offers
    std::string BbsFile;  // a full path, as typed
    int ComPort = 1;      // 1-4
    int CommRoutines = kCommByBbs;
    std::int32_t LockedBaud = 0;  // 0 = none
    std::string BbsName;
    std::string SysopFirst;  // proper case
    std::string SysopLast;   // proper case
    int LineMode = kLineModeNormal;
    std::int32_t MaxTime = 60;  // the longest visit in minutes, as the door's MAXTIME
    // The sysop's own lines of an existing configuration that no answer replaces, kept as they were.
    std::vector<std::string> OtherSettings;
};

// The drop-file format offered under the BBS type's number (see DropFileFormat's Offer); a number
// not offered gives the first choice's.
const DropFileFormat& BbsTypeChoiceFor(int type);
// The number under which the BBSTYPE word's format is offered (a word that reads the same file as an
// offered one gives that one's number); 0 when the word names no format.
int BbsTypeNumberOf(std::string_view word);

// Why a drop file's path cannot be used, or null when it can: the door needs it whole and finds it
// from the game directory, so it must be a full path without blanks.
const char* BbsFileRefusal(std::string_view path);
// Why a sysop's name cannot be used (the door reads one word), or null when it can.
const char* SysopNameRefusal(std::string_view name);

}  // namespace dh3
