#include "game/town.h"

namespace dh3 {

void VisitTown() {}

}  // namespace dh3
