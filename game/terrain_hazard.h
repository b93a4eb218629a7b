#pragma once

namespace dh3 {

// The dangers of the square's terrain after a step.
void TerrainHazard();

}  // namespace dh3
