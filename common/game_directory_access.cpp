/*
 * Checks before play whether the effective user can read and write the player, map and camp files
 * and any others named, and write into the current directory. The first failure becomes an
 * AccessProblem holding the file, the absolute directory and the user and group names. The two
 * text functions turn it into a message and a chown command.
 */
#include "common/game_directory_access.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "common/camp_file.h"
#include "common/map_store.h"
#include "common/player_file.h"
#include "common/text_helpers.h"

namespace dh3 {
namespace {

std::string UserName(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    // A uid with no passwd entry is shown by its number, so the message and command still name it.
    return entry != nullptr ? entry->pw_name : std::to_string(uid);
}

std::string GroupName(gid_t gid) {
    const group* entry = ::getgrgid(gid);
    return entry != nullptr ? entry->gr_name : std::to_string(gid);
}

// The text as one word of a shell command line.
std::string ShellWord(const std::string& text) {
    // Text made only of these characters needs no quoting; anything else, and the empty text, goes
    // through ShellQuoted.
    if (!text.empty() && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                                "0123456789/._-+:@") == std::string::npos) {
        return text;
    }
    return ShellQuoted(text);
}

// True when the file may be read and written, or does not exist (the directory decides then).
bool Writable(const char* name) {
    // AT_EACCESS tests with the effective ids, the ones this program's file opens use.
    if (::faccessat(AT_FDCWD, name, R_OK | W_OK, AT_EACCESS) == 0) return true;
    // errno is from the failed faccessat; any failure other than a missing file, such as EACCES,
    // counts as a problem.
    return errno == ENOENT;
}

}  // namespace

std::optional<AccessProblem> FindAccessProblem(std::initializer_list<const char*> otherFiles) {
    std::optional<std::string> file;
    for (const char* name : {kPlayerFileName, kMapFileName, kCampFileName}) {
        // Once a name is kept, the short-circuit skips the check for every later name, so the
        // first failure is reported.
        if (!file && !Writable(name)) file = name;
    }
    for (const char* name : otherFiles) {
        if (!file && !Writable(name)) file = name;
    }
    // Writing and searching the directory is what creating a missing file needs; it is tested only
    // when every file passed.
    if (!file && ::faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) != 0) file = ".";
    if (!file) return std::nullopt;
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::current_path(error);
    // When the current path cannot be found, the directory is reported as ".".
    return AccessProblem{*file, error ? "." : directory.string(), UserName(::geteuid()),
                         GroupName(::getegid())};
}

std::string AccessProblemText(const AccessProblem& problem) {
    const std::string what = problem.file == "." ? "The game directory " + problem.directory
                                                 : problem.file + " in " + problem.directory;
    return what + " cannot be written by user " + problem.user + " (group " + problem.group + ")";
}

std::string AccessMendCommand(const AccessProblem& problem) {
    // Both words pass ShellWord, so a directory with a space or quote stays one argument.
    return "chown -R " + ShellWord(problem.user + ":" + problem.group) + " " + ShellWord(problem.directory);
}

}  // namespace dh3
