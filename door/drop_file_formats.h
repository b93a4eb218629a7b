#pragma once
// The drop-file formats the door reads, one entry each: the BBSTYPE word that names it, its reader,
// the sysop's messages when the file cannot be had, and how dh3init offers it. The door and dh3init
// both take them from here, so a new format is one more entry.

#include <span>
#include <string>
#include <string_view>

#include "door/drop_file_readers.h"
#include "platform/clock.h"

namespace dh3 {

// What a reader may need besides the file's bytes.
struct DropFileContext {
    std::string_view FirstArgument;  // the program's first argument (DORINFO's node number)
    const std::string& FileName;     // the path as configured, for run-time errors
    LocalTime Now;                   // the clock at reading (GT-Power's logon time)
};

// A message that names the drop file: Before + path + After.
struct DropFileMessage {
    const char* Before = nullptr;  // null: no message, the run-time's I/O error instead
    const char* After = "";

    std::string For(const std::string& path) const { return Before + path + After; }
};

// How dh3init's BBS selection offers a format: the packages of today first, then the DOS ones.
struct SetupOffer {
    int Number = -1;                // the answer that picks it; -1 for words dh3init does not offer
    const char* DropFile = "";      // the file's usual name
    const char* WrittenBy = "";     // the BBS packages that write it
    const char* Example = "";       // a full path of that file, shown under the path question
    const char* Heading = nullptr;  // a heading shown above this offer and the ones after it
};

struct DropFileFormat {
    const char* Word;  // the BBSTYPE value, in capitals
    int Code;          // the type code the session keeps
    DropFileFields (*Read)(std::string_view bytes, const DropFileContext& context);
    DropFileMessage Missing = {};     // the file is not there
    DropFileMessage Unreadable = {};  // the file is there but cannot be opened
    // A text file of fewer lines cannot be read: it counts as missing, and the sysop is told why.
    int LinesNeeded = 0;
    const char* UsualName = "";  // the file's usual name, for that message
    // Most formats clear the sysop's screen for their message; PCBoard 12's joins what it shows.
    bool ClearsScreen = true;
    // A file to look for first, in the folder an environment variable names (GT-Power's
    // GTUSER.BBS in GTPATH); the configured path is the fallback.
    const char* FolderVariable = nullptr;
    const char* FileInFolder = nullptr;
    SetupOffer Offer = {};
};

std::span<const DropFileFormat> DropFileFormats();
// The format of a BBSTYPE word or of a type code; null when there is none.
const DropFileFormat* DropFileFormatNamed(std::string_view word);
const DropFileFormat* DropFileFormatWithCode(int code);
// The format dh3init offers under the number; null when it offers none there.
const DropFileFormat* OfferedDropFileFormat(int number);
// The highest number dh3init offers.
int HighestOfferedNumber();

}  // namespace dh3
