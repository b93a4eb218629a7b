#pragma once
// The sysop's view of the whole map: every square in its terrain symbol, and every square that
// holds men (a player's guards or mercenaries) as a yellow sun.

namespace dh3 {

// Draws DH3MAP.DAT of the current directory on the local screen, rows 1 to 22.
void DrawMapView();

}  // namespace dh3
