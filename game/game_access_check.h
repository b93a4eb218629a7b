#pragma once
// The game closed, before anyone plays, when the door's user cannot change its files: the sysop
// learns which file, which user and the command that mends it; the caller reads one line.

namespace dh3 {

// Returns when the game directory can be played in; otherwise tells and ends the visit (code 0).
void CloseUnlessGameWritable();

}  // namespace dh3
