#pragma once
// The BBS drop files: what the door reads about the caller from the file the BBS leaves for it.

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

}  // namespace dh3
