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
#include "door/drop_file_formats.h"
#include "door/visit_log.h"
#include "platform/clock.h"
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
    if (file.bytes) WarnIfStale(found, CurrentClock().EpochSeconds());
    return file;
}

bool IsMissing(int error) {
    return error == kFileNotFound || error == kPathNotFound;
}

// The drop file's bytes; a file that is missing, cannot be opened or is too short ends the visit
// before the line is opened, so only the sysop learns why.
std::string ReadOrEnd(const DropFileFormat& format, const std::string& path) {
    if (format.FolderVariable != nullptr) {
        const char* folder = std::getenv(format.FolderVariable);
        if (folder != nullptr && *folder != '\0') {
            LoadedFile file = Load(std::string(folder) + "/" + format.FileInFolder);
            if (file.bytes) return *file.bytes;
        }
    }
    LoadedFile file = Load(path);
    std::string reason;
    if (file.bytes) {
        const int lines = static_cast<int>(SplitTextLines(*file.bytes).size());
        if (lines >= format.LinesNeeded) return *file.bytes;
        reason = std::string(format.UsualName) + " has " + std::to_string(format.LinesNeeded) +
                 " lines; this one has " + std::to_string(lines);
        LogVisitError(Door().VisitNode, "dropfile-short", path + ": " + reason);
    } else {
        LogVisitError(Door().VisitNode, IsMissing(file.error) ? "no-dropfile" : "dropfile-unreadable",
                      path + ": " + std::strerror(file.systemError));
    }
    const bool missing = file.bytes.has_value() || IsMissing(file.error);  // a short file counts as missing
    const DropFileMessage& message = missing ? format.Missing : format.Unreadable;
    if (message.Before == nullptr) ThrowRunTimeError(file.error, path);
    if (format.ClearsScreen) Console().Screen.ClearScreen();
    LocalNotice(message.For(path));
    if (!reason.empty()) LocalNotice("(" + reason + ")");
    EndVisit(EndReason::kSysop);
}

// Every format's fields pass here. A name is shown to other callers and keys the player's record,
// so a control byte in it becomes "."; code page 437 letters stay.
void Apply(const DropFileFields& fields) {
    DoorSession& door = Door();
    door.FirstName = ControlBytesAsDots(fields.FirstName);
    door.LastName = ControlBytesAsDots(fields.LastName);
    door.TimeLeft = fields.TimeLeft;
    door.BaudRate = fields.BaudRate;
    door.SecurityLevel = fields.SecurityLevel;
    if (fields.ComPort) door.ComPort = *fields.ComPort;
    if (fields.AnsiMode) door.AnsiMode = *fields.AnsiMode;
    if (fields.LocalMode) door.LocalMode = *fields.LocalMode;
    if (fields.NodeNumber) door.NodeNumber = *fields.NodeNumber;
    if (fields.Connection) door.Connection = *fields.Connection;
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
    const DoorSession& door = Door();
    const DropFileFormat* format = DropFileFormatWithCode(door.BbsType);
    if (format == nullptr) {
        // No BBSTYPE line: nothing to read, and a caller without a drop file has no ANSI either.
        LogVisitError(door.VisitNode, "unknown-bbstype",
                      door.UnknownBbsType.empty()
                          ? "the node configuration names no BBSTYPE"
                          : "BBSTYPE " + door.UnknownBbsType + " is no drop-file type (they are upper case)");
        return;
    }
    const std::string& path = door.BbsFile;
    const std::string bytes = ReadOrEnd(*format, path);
    Apply(format->Read(bytes, DropFileContext{firstArgument, path, CurrentClock().Now()}));
}

}  // namespace dh3
