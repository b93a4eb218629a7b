#pragma once
// The BBS drop files: what the door reads about the caller from the file the BBS leaves for it.

#include <ctime>
#include <string>

namespace dh3 {

// Reads the drop file of the configured BBS type from the BBSFILE path into the session; a
// missing file ends the program with the type's message on the local screen. The program's first
// argument is the node number a DORINFO file leaves to the command line.
void ReadDropFile(const std::string& firstArgument);

// The path to open for a drop file: the path itself when it names a file, else the file in the
// same folder whose name differs from it only in case (BBSes write DOOR.SYS as well as door.sys),
// else the path unchanged.
std::string FindDropFile(const std::string& path);

// A drop file written this long before the door starts is likely an earlier caller's: some BBS
// packages never delete an old DOOR.SYS, so a sysop who picks another type gets the last caller.
inline constexpr std::time_t kStaleDropFileSeconds = 10 * 60;
// Warns in DH3.LOG and to the sysop when the file is stale at `now`; the visit goes on.
void WarnIfStale(const std::string& path, std::time_t now);

}  // namespace dh3
