#pragma once
// What the sysop answers for one node in the setup dialogue, and the BBS types offered.

#include <cstdint>
#include <string>

namespace dh3 {

inline constexpr int kCommInternal = 1;  // DH3's own serial routines (INTERNAL)
inline constexpr int kCommFossil = 2;
inline constexpr int kLineModeTall = 1;    // EGA 43 / VGA 50 lines
inline constexpr int kLineModeNormal = 2;  // 25 lines

// Each question starts from these values for every node; nothing is carried over.
struct NodeAnswers {
    int BbsType = 1;      // 0-9, see BbsTypeChoice
    std::string BbsFile;  // as typed
    int ComPort = 1;      // 1-4
    int CommRoutines = kCommFossil;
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
