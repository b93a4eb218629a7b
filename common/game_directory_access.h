#pragma once
// Whether this program's user may change the game in the current directory. A BBS runs its doors as
// its own user; a game directory made by root leaves that user unable to write, which is found
// here before anyone plays instead of as a run-time error in the middle of a visit.

#include <initializer_list>
#include <optional>
#include <string>

namespace dh3 {

struct AccessProblem {
    std::string file;       // the file (or "." for the directory) this user cannot write
    std::string directory;  // the game directory, absolute
    std::string user;       // this program's user and group, by name where they have one
    std::string group;
};

// The first of the three data files (where they exist), the other files named and the directory
// itself (for the files still to be made) that this program's user cannot read and write.
std::optional<AccessProblem> FindAccessProblem(std::initializer_list<const char*> otherFiles);

// "DH3USER.DAT in /bbs/doors/dh3 cannot be written by user bbs (group bbs)"
std::string AccessProblemText(const AccessProblem& problem);
// The command that mends it: "chown -R bbs:bbs /bbs/doors/dh3"
std::string AccessMendCommand(const AccessProblem& problem);

}  // namespace dh3
