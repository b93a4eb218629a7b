#pragma once
// The BBS drop files: what the door reads about the caller from the file the BBS leaves for it.

namespace dh3 {

// Reads the drop file of the configured BBS type from the BBSFILE path into the session; a
// missing file ends the program with the type's message on the local screen.
void ReadDropFile();

}  // namespace dh3
