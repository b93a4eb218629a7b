#pragma once
// The dangers of a square's terrain after a step: falling rocks, drop-offs, quicksand, alligators
// and snakes, each a picture and the loss of a quarter of the player's men.

#include <cstdint>

#include "common/player_record.h"

namespace dh3 {

// After a step: a small chance of the terrain's hazard, if it has one.
void TerrainHazard();
// The loss that ends every hazard, the wait for Enter, and the map drawn again.
void EscapeHazard();
// The loss's rule: a quarter of the band, a band of fewer than four counting as four; returns it.
std::int32_t HazardLoss(PlayerRecord& player);

}  // namespace dh3
