#pragma once
// The dangers of a square's terrain after a step: falling rocks, drop-offs, quicksand, alligators
// and snakes, each a picture and the loss of a quarter of the player's men.

namespace dh3 {

// After a step: a small chance of the terrain's hazard, if it has one.
void TerrainHazard();
// The loss that ends every hazard, the wait for Enter, and the map drawn again.
void EscapeHazard();

}  // namespace dh3
