#pragma once
// The caller's position kept on the map: a record that holds a square off the map (from a damaged
// map, an older version or a hand edit) is put back on the map rather than ending the visit.

#include "common/player_record.h"

namespace dh3 {

// Puts the caller's record, when it stands off the map, on the nearest square of the map, with a
// warning in DH3.LOG naming both positions; true when it moved him. Writing it is the caller's.
bool PutBackOnMap(PlayerRecord& player);

}  // namespace dh3
