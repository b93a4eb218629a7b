#pragma once
// The fresh game that dh3init starts after the dialogue, shown in its frame: the game files
// deleted and the map built from MAP.ASC into DH3MAP.DAT, as `dh3init --new-game` builds it.

namespace dh3 {

// The map store must be set up. Ends the program (exit code 0) when MAP.ASC cannot be read or when
// the sysop presses a key while the map is built; no map file is written then.
void InitialiseGameData();

}  // namespace dh3
