#pragma once
// The Rank Players command: every player of the player file by score, from the highest down.

namespace dh3 {

// Scores every player of the player file and lists them from the highest score down.
void RankPlayers();

}  // namespace dh3
