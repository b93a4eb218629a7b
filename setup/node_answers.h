#pragma once
// What the sysop answers for one node in the setup dialogue, and the BBS types offered.

#include <cstdint>
#include <string>

#include "door/drop_file_formats.h"

namespace dh3 {

// How the caller reaches the door, by the number the sysop types; the recommended answer first.
inline constexpr int kCommByBbs = 1;       // the BBS connects the caller on standard input/output
inline constexpr int kCommSerialPort = 2;  // the door drives the serial port itself (INTERNAL)
inline constexpr int kLineModeTall = 1;    // EGA 43 / VGA 50 lines
inline constexpr int kLineModeNormal = 2;  // 25 lines

// Each question starts from these values for every node; nothing is carried over.
struct NodeAnswers {
    int BbsType = 1;      // a number BbsTypeChoiceFor offers
    std::string BbsFile;  // as typed
    int ComPort = 1;      // 1-4
    int CommRoutines = kCommByBbs;
    std::int32_t LockedBaud = 0;  // 0 = none
    std::string BbsName;
    std::string SysopFirst;  // proper case
    std::string SysopLast;   // proper case
    int LineMode = kLineModeNormal;
};

// The drop-file format offered under the BBS type's number (see DropFileFormat's Offer); a number
// not offered gives the first choice's.
const DropFileFormat& BbsTypeChoiceFor(int type);

}  // namespace dh3
