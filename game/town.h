#pragma once
// A town: its picture and a light-bar menu to buy men and turns, pay for advice, see the player's
// status or leave; a player nearly out of turns may also end the visit there.

#include "game/lightbar_menu.h"

namespace dh3 {

// Returns when the player leaves the town, with the request to travel on set in the visit state.
void VisitTown();
// The town's menu for the player's turns now: the quit item only below 10 turns.
LightbarMenuDef BuildTownMenu();
// Whether the player has just left a town to travel on; the request is taken, so it is acted on
// once.
bool TakeTravelFromTown();

}  // namespace dh3
