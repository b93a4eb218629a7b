#include "game/terrain_hazard.h"

namespace dh3 {

void TerrainHazard() {}

}  // namespace dh3
