#include "door/drop_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "common/text_helpers.h"
#include "door/door_exit.h"
#include "door/door_session.h"
#include "door/drop_file_readers.h"
#include "door/visit_log.h"
#include "platform/local_console.h"
#include "platform/run_time_error.h"
#include "platform/text_file.h"

namespace dh3 {
namespace {

struct LoadedFile {
    std::optional<std::string> bytes;
    int error = 0;        // the run-time error number when the file could not be read
    int systemError = 0;  // and the system's
};

LoadedFile Load(const std::string& path) {
    LoadedFile file;
    const std::string found = FindDropFile(path);
    file.bytes = ReadWholeFile(found, &file.error, &file.systemError);
    if (file.bytes) WarnIfStale(found, std::time(nullptr));
    return file;
}

bool IsMissing(int error) {
    return error == kFileNotFound || error == kPathNotFound;
}

// Each BBS type has its own words for a drop file it cannot find or cannot open.
std::string FailureMessage(int type, bool missing, const std::string& name) {
    switch (type) {
        case kBbsDorinfo:
        case kBbsDorinfoAlternate:
            return (missing ? "Cannot find " : "Can't open ") + name;
        case kBbsPcb12:
            return "Can't read system file " + name;
        case kBbsPcb14:
            return "Cannot Open " + name;
        case kBbsWwiv:
            return (missing ? "Cannot Find " : "Error Accessing ") + name;
        case kBbsPhoenix:
            return "Cannot find " + name;
        case kBbsWildcat:
            return missing ? "Cannot Find " + name + "!" : "Error Accessing " + name;
        case kBbsGap:
        case kBbsSpitfire:
            return "Error Accessing " + name + "!";
        default:
            return "Unable to Access " + name;
    }
}

// The drop file's bytes; a file that is missing or cannot be opened ends the visit before the line
// is opened, so only the sysop learns why.
std::string ReadOrEnd(int type, const std::string& path) {
    LoadedFile file = Load(path);
    if (file.bytes) return *file.bytes;
    const bool missing = IsMissing(file.error);
    LogVisitError(Door().VisitNode, missing ? "no-dropfile" : "dropfile-unreadable",
                  path + ": " + std::strerror(file.systemError));
    if (type == kBbsPcb14 && !missing) ThrowRunTimeError(file.error, path);
    // PCBoard 12's message joins whatever the screen already shows.
    if (type != kBbsPcb12) Console().Screen.ClearScreen();
    LocalNotice(FailureMessage(type, missing, path));
    EndVisit(EndReason::kSysop);
}

// GT-Power names its folder in GTPATH; the configured path is the fallback.
std::string ReadGtUserFile(const std::string& path) {
    const char* folder = std::getenv("GTPATH");
    if (folder != nullptr && *folder != '\0') {
        LoadedFile file = Load(std::string(folder) + "/GTUSER.BBS");
        if (file.bytes) return *file.bytes;
    }
    return ReadOrEnd(kBbsGt, path);
}

void Apply(const DropFileFields& fields) {
    DoorSession& door = Door();
    door.FirstName = fields.FirstName;
    door.LastName = fields.LastName;
    door.TimeLeft = fields.TimeLeft;
    door.BaudRate = fields.BaudRate;
    door.SecurityLevel = fields.SecurityLevel;
    if (fields.ComPort) door.ComPort = *fields.ComPort;
    if (fields.AnsiMode) door.AnsiMode = *fields.AnsiMode;
    if (fields.LocalMode) door.LocalMode = *fields.LocalMode;
    if (fields.NodeNumber) door.NodeNumber = *fields.NodeNumber;
    for (const std::string& line : fields.LocalLines) LocalNotice(line);
}

}  // namespace

void WarnIfStale(const std::string& path, std::time_t now) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return;
    const std::time_t age = now - status.st_mtime;
    if (age <= kStaleDropFileSeconds) return;
    const std::string detail = path + " was written " + std::to_string(age / 60) +
                               " minutes before the door started: it may be an earlier caller's";
    LogVisitWarning(Door().VisitNode, "stale-dropfile", detail);
    LocalNotice("Warning: " + detail);
}

std::string FindDropFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path whole(path);
    const std::string name = whole.filename().string();
    if (name.empty() || fs::exists(whole, error)) return path;
    const fs::path folder = whole.parent_path();
    const std::string wanted = UpperCase(name);
    std::vector<std::string> matches;
    for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error);
         !error && entry != fs::directory_iterator(); entry.increment(error)) {
        std::string candidate = entry->path().filename().string();
        if (UpperCase(candidate) == wanted) matches.push_back(candidate);
    }
    if (matches.empty()) return path;
    // With DOOR.SYS and Door.Sys side by side, take the same one whatever order the folder lists.
    std::sort(matches.begin(), matches.end());
    return (folder / matches.front()).string();
}

void ReadDropFile(const std::string& firstArgument) {
    DoorSession& door = Door();
    const int type = door.BbsType;
    const std::string& path = door.BbsFile;
    switch (type) {
        case kBbsDorinfo:
        case kBbsDorinfoAlternate:
            Apply(ReadDorinfo(ReadOrEnd(type, path), firstArgument));
            break;
        case kBbsPcb12:
            Apply(ReadPcBoard12(ReadOrEnd(type, path), path));
            break;
        case kBbsPcb14:
            Apply(ReadPcBoard14(ReadOrEnd(type, path), path));
            break;
        case kBbsWwiv:
            Apply(ReadChainTxt(ReadOrEnd(type, path)));
            break;
        case kBbsPhoenix:
            Apply(ReadInfoBbs(ReadOrEnd(type, path)));
            break;
        case kBbsWildcat:
            Apply(ReadCallInfo(ReadOrEnd(type, path)));
            break;
        case kBbsGap:
            Apply(ReadDoorSys(ReadOrEnd(type, path)));
            break;
        case kBbsSpitfire:
            Apply(ReadSfDoors(ReadOrEnd(type, path), path));
            break;
        case kBbsGt:
            Apply(ReadGtUser(ReadGtUserFile(path), CurrentClock().Now()));
            break;
        default:
            // No BBSTYPE line: nothing to read, and a caller without a drop file has no ANSI either.
            LogVisitError(door.VisitNode, "unknown-bbstype",
                          door.UnknownBbsType.empty() ? "the node configuration names no BBSTYPE"
                                                      : "BBSTYPE " + door.UnknownBbsType +
                                                            " is no drop-file type (they are upper case)");
            break;
    }
}

}  // namespace dh3
