#pragma once
// The caller's own player record, changed the way every change of it goes: read fresh under its
// lock, changed, written back, and the visit's copy brought up to date. Other nodes change the record
// too (a robbery, news, a death): their changes stay, only the visit's own are made.

#include "common/locked_records.h"

namespace dh3 {

// The caller's record says he was killed, and not by this visit: another node's player killed him.
struct KilledElsewhere {};

class OwnPlayer : public LockedPlayer {
  public:
    // Throws KilledElsewhere (letting the record go unchanged) when another node killed the caller.
    // A position off the map is put back on it, to be written with the record.
    OwnPlayer();
    // Writes the record and makes it the visit's copy.
    void Write();
};

// Reads the caller's record and square afresh into the visit: every command starts from what the
// files hold now. Throws KilledElsewhere as OwnPlayer does; a record that stands off the map is
// put back on it and written.
void RefreshVisit();
// Reads the caller's square afresh into the visit's current cell.
void RefreshCurrentCell();

// The end of a caller whom another node killed: his news, then the way back to the BBS.
[[noreturn]] void EndKilledElsewhere();

}  // namespace dh3
