#pragma once
// What the sysop answers for one node in the setup dialogue, and the BBS types offered.

#include <cstdint>
#include <string>

namespace dh3 {

// How the caller reaches the door, by the number the sysop types; the recommended answer first.
inline constexpr int kCommByBbs = 1;       // the BBS connects the caller on standard input/output
inline constexpr int kCommSerialPort = 2;  // the door drives the serial port itself (INTERNAL)
inline constexpr int kLineModeTall = 1;    // EGA 43 / VGA 50 lines
inline constexpr int kLineModeNormal = 2;  // 25 lines

// Each question starts from these values for every node; nothing is carried over.
struct NodeAnswers {
    int BbsType = 1;      // 0-9, see BbsTypeChoice
    std::string BbsFile;  // as typed
    int ComPort = 1;      // 1-4
    int CommRoutines = kCommByBbs;
    std::int32_t LockedBaud = 0;  // 0 = none
    std::string BbsName;
    std::string SysopFirst;  // proper case
    std::string SysopLast;   // proper case
    int LineMode = kLineModeNormal;
};

struct BbsTypeChoice {
    const char* Offered;  // the line of the selection window
    const char* Summary;  // the name in the summary, padded to one width
    const char* Keyword;  // the BBSTYPE value written
    const char* Example;  // the BBS file of that type, as an example
};

// By the type's number 0-9.
const BbsTypeChoice& BbsTypeChoiceFor(int type);

}  // namespace dh3
