#pragma once
// The watch on a remote caller who presses no key: a BBS that lost track of its door, or a caller
// who walked away, must not hold the node until the time limit. After INACTIVE minutes without a
// key from either side the visit ends as a hang-up ends it; the caller is warned a minute before.

namespace dh3 {

// A key arrived from the caller or the sysop.
void NoteKeyPressed();
// Inside every wait for a key: gives the warning when it is due and ends the visit at the limit.
void CheckInactivity();

}  // namespace dh3
