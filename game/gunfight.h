#pragma once
// Player combat: the attacker picks a cowboy on the same square and the two bands shoot it out.
// The loser is killed, the winner takes gold, and the one attacked reads about it at the next visit.

namespace dh3 {

void Attack();
// The battle between the current player and the player in the other-player buffer. A player who
// loses it is killed and the visit ends.
void Gunfight();

}  // namespace dh3
